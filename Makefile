# The two commands a newcomer needs: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build demo test tsan docs clean

all: build

deps:
	@bash scripts/install-deps.sh

# In CI (CI=true) every tool a test needs must be there: configure fails without one, and no
# test skips for want of it. A build folder configured before is switched over too.
ifeq ($(CI),true)
REQUIRE_FLAGS := -DVRX_REQUIRE_TEST_TOOLS=ON
endif

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(REQUIRE_FLAGS)

configure: deps $(BUILD)/build.ninja
ifeq ($(CI),true)
	cmake -S . -B $(BUILD) $(REQUIRE_FLAGS)
endif

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	$(BUILD)/tools/vrxchart/vrxchart demo vrxchart-demo

# Golden pictures are only rewritten by scripts/update-golden.sh, never by a test run: its
# marker is dropped here, so a VRX_UPDATE_GOLDEN left in the environment fails the golden tests.
test: build
	env -u VRX_UPDATE_GOLDEN_RUN ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Charts drawn on many threads at once (tests/threads), built with the thread sanitizer in a
# folder of its own: only that program and what it links. Any race ends the run with a failure.
TSAN_BUILD ?= build-tsan
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DVRX_TSAN=ON -DVRX_BUILD_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_threads
	TSAN_OPTIONS="halt_on_error=1 $(TSAN_OPTIONS)" $(TSAN_BUILD)/tests/threads/test_threads

# The API reference from the public headers (Doxyfile): HTML in $(BUILD)/docs/html, and
# Doxygen's warnings, which fail the target, in $(BUILD)/docs/warnings.log. Doxygen is a
# dependency of this target alone: install-deps adds it only when asked with --docs.
VRX_VERSION := $(shell sed -En 's/^project.vrxchart VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
docs:
	@bash scripts/install-deps.sh --docs
	rm -rf $(BUILD)/docs
	mkdir -p $(BUILD)/docs
	VRX_DOCS_OUT=$(BUILD)/docs VRX_VERSION=$(VRX_VERSION) doxygen Doxyfile
	@if [ -s $(BUILD)/docs/warnings.log ]; then sort -u $(BUILD)/docs/warnings.log >&2; exit 1; fi
	@echo "API reference: $(BUILD)/docs/html/index.html"

clean:
	rm -rf $(BUILD)
