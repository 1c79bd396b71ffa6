# Installation rules and the Debian packages (cendral, cendral-cli) built by CPack.
