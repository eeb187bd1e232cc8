# Entry points: `make run` starts the program, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
HOME_ARG ?=

.PHONY: all deps configure build run test bench fuzz-long package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-app $(BUILD)/src/ostrelog $(HOME_ARG)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Each fuzzer for ten minutes, keeping its findings in $(BUILD)/fuzz/corpus.
fuzz-long: build
	@cmake --build $(BUILD) --target fuzz-long

# The Debian package, build/ostrelog_<version>_<arch>.deb.
package: build
	@cmake --build $(BUILD) --target package

bench: build
	@$(BUILD)/bench/ostrelog-bench

clean:
	rm -rf $(BUILD)
