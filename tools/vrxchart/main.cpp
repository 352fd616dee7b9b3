// vrxchart: renders charts from form files, CSV data and XML state documents.
#include <malloc.h>

#include <iostream>

#include "App.h"
#include "AtomicFile.h"

int main(int argc, char** argv) {
  // A run draws one picture and ends. Its pixel buffers (a few megabytes) come from the heap and
  // stay with the process when freed, so that the next buffer reuses pages already touched
  // instead of mapping, faulting in and unmapping fresh ones each time.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  vrx::cli::RemoveTemporaryFileOnSignals();
  return vrx::cli::Run(argc, argv, std::cout, std::cerr);
}
