// vrxchart: renders charts from form files, CSV data and XML state documents.
#include <iostream>

#include "App.h"
#include "AtomicFile.h"

int main(int argc, char** argv) {
  vrx::cli::RemoveTemporaryFileOnSignals();
  return vrx::cli::Run(argc, argv, std::cout, std::cerr);
}
