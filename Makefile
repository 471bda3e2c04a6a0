# Thin wrapper around CMake. `make run` and `make test` install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps configure build run test test-sanitize bench fuzz docs clean

all: build

deps:
	@./scripts/install-deps

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) -DQX_WERROR=ON $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the demo needs, so that it appears without waiting for the tests.
run: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target varuzev
	@./scripts/run-demo $(BUILD)

test: deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) $(GENERATOR) \
		-DCMAKE_BUILD_TYPE=Debug -DQX_WERROR=ON -DQX_SANITIZE=ON -DQX_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The idle peers' libraries (bench/peers) may have come just now: CMake looks for them again.
# IDLE=1 adds the idle table (IDLE_ROUNDS rounds of IDLE_SECONDS s, default 5 of 30).
bench: deps configure
	@./bench/peers/install-deps
	@cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	@IDLE=$(IDLE) IDLE_ROUNDS=$(IDLE_ROUNDS) IDLE_SECONDS=$(IDLE_SECONDS) \
		./scripts/run-benchmarks $(BUILD)

fuzz: deps
	@./scripts/run-fuzzers $(FUZZ_SECONDS)

# The README's tables of the controls, from the class registry.
docs: deps build
	@./scripts/update-docs $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz

# The documentation's screenshots docs/*.png, made by the tour script docs/tour.txt, for the
# menu by docs/menus.txt on the example program examples/lists, and for the form designer by
# docs/designer.txt.
.PHONY: screenshots
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target varuzev-script lists qx-designer
	$(BUILD)/bin/varuzev-script docs/tour.txt
	$(BUILD)/bin/lists --script docs/menus.txt
	$(BUILD)/bin/qx-designer --script docs/designer.txt demo/Main.dfm.in
