# Set-up and everyday commands. `make run` and `make test` work on a fresh Debian 12 machine.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
EXAMPLE    ?= examples/clay-over-sand-pipe/clay_over_sand.kv7d

.PHONY: all deps configure build run test sanitize bench deb windows windows-test clean

all: build

deps:
	bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Analyses a bundled example into the build folder and prints the capacity summary.
run: build
	$(BUILD)/bin/korva run $(EXAMPLE) --out $(BUILD)/run

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Engine and desktop-core tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(BUILD)-asan -G Ninja -DKORVA_SANITIZE=ON -DKORVA_BUILD_GUI=OFF -DKORVA_BUILD_BENCH=OFF
	cmake --build $(BUILD)-asan -j $(JOBS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

# Wall-clock benchmarks (Google Benchmark), then instruction counts with callgrind.
bench: build
	$(BUILD)/bin/korva_bench
	if [ -x $(BUILD)/bin/korva_desktop_bench ]; then QT_QPA_PLATFORM=offscreen $(BUILD)/bin/korva_desktop_bench; fi
	bash bench/instructions.sh $(BUILD)
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 bench/study_bench.py

# The Debian package korva_<version>_amd64.deb in the build folder (CPack), then its checks.
deb: build
	cd $(BUILD) && cpack -G DEB
	bash scripts/check-deb.sh $(BUILD)

# The engine library and the command line for 64-bit Windows (MinGW-w64), in build-windows/;
# optimised as the Linux build is (-O2), without its debug information.
windows: deps
	cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DKORVA_ENGINE_CLI_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
	cmake --build build-windows -j $(JOBS)

# The Windows build run under Wine against the Linux build's results.
windows-test: build windows
	bash scripts/windows-test.sh $(BUILD) build-windows

clean:
	rm -rf $(BUILD) $(BUILD)-asan build-windows
