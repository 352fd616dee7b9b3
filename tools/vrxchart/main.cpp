// vrxchart: renders charts from form files, CSV data and XML state documents.
#include <iostream>

#include "App.h"

int main(int argc, char** argv) { return vrx::cli::Run(argc, argv, std::cout, std::cerr); }
