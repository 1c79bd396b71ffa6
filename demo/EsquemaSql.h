#pragma once
// The text of demo/schema.sql, built into the program by CMake
// (see src/app/CMakeLists.txt), so that the schema has one source.
namespace demo {
extern const char* const kEsquemaSql;
}
