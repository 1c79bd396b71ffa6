#pragma once
// The database tests' connection to no engine: the statement checker of
// tests/support, which records every call ("Open ...", "Execute ...",
// "BeginTrans", "Abrir ...", ...), answers from what the test prepared and
// fails the test on a statement the server it stands for would refuse or
// misread. Lets the Oracle paths and the query texts be checked without a server.
#include "support/VerificadorSentencias.h"

using RecordingConnection = testsupport::VerificadorSentencias;
