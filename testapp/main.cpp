// SPDX-License-Identifier: MIT
#include "testapp/App.h"

// Hands the command line to Run and returns its result as the exit code.
int main(int argc, char** argv) { return rondex::testapp::Run(argc, argv); }
