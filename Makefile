# Set-up, build, tests, benchmarks and the program, all in one place.
SHELL := /bin/bash
ROOT  := $(abspath $(dir $(lastword $(MAKEFILE_LIST))))
BUILD ?= $(ROOT)/build
BENCH_BUILD ?= $(ROOT)/build-bench
FUZZ_BUILD ?= $(ROOT)/build-fuzz
TSAN_BUILD ?= $(ROOT)/build-tsan
FUZZ_SECONDS ?= 30
FUZZ_JOBS ?= $(shell nproc)
JOBS  ?= $(shell nproc)

# A fresh clone in another folder reuses the same compiler cache.
export CCACHE_BASEDIR := $(ROOT)
export CCACHE_NOHASHDIR := true
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE ?= 5G

.PHONY: deps configure build test bench fuzz tsan run clean

deps:
	@$(ROOT)/scripts/install-deps

configure: deps
	@cmake -S $(ROOT) -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# CTest counts five slots per core: a test program takes three (its
# PROCESSORS), a flow one, as it mostly waits on the program it drives (ten
# flows on two cores keep them busy about three quarters of the time); at
# most one slot per TEST_MB_PER_SLOT of the memory available (a flow's
# program with its desktop and peers takes about a gigabyte). TEST_SLOTS
# sets the number.
TEST_MB_PER_SLOT ?= 1500
test: build
	@$(ROOT)/scripts/check-deps $(BUILD)
	@slots=$(or $(TEST_SLOTS),$$(awk -v most=$$((5 * $(JOBS))) -v mb=$(TEST_MB_PER_SLOT) \
	    '/^MemAvailable:/ { n = int($$2 / (mb * 1024)); print (n < 3 ? 3 : n > most ? most : n) }' /proc/meminfo)); \
	  echo "make test: $$slots slots"; \
	  cd $(BUILD) && ctest --output-on-failure --timeout 900 -j $$slots

bench: deps
	@cmake -S $(ROOT) -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEX_SANITIZE=OFF -DORVEX_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	@$(ROOT)/scripts/check-deps $(BENCH_BUILD)
	@set -e; for b in $(BENCH_BUILD)/bench/*_bench; do echo "== $$(basename $$b)"; $$b; done

# libFuzzer targets, built with clang in their own folder and run for
# FUZZ_SECONDS each, FUZZ_JOBS at a time, on a corpus kept in
# build-fuzz/corpus/<target>; every target runs (or those FUZZ_TARGETS
# names), a summary line each, failing at the end on any finding.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S $(ROOT) -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@$(ROOT)/scripts/check-deps $(FUZZ_BUILD)
	@FUZZ_JOBS=$(FUZZ_JOBS) $(ROOT)/scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# ThreadSanitizer: the libraries and every test program that runs code on
# several threads (CTest label threads), in their own folder. Each program
# reserves a large shadow memory: the tests run at most JOBS at a time and
# at most one per TSAN_GB_PER_JOB of the memory available when they start
# (at least one); TSAN_JOBS sets the number instead.
TSAN_GB_PER_JOB ?= 3
tsan: deps
	@cmake -S $(ROOT) -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=OFF -DORVEX_TSAN=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target thread_tests
	@$(ROOT)/scripts/check-deps $(TSAN_BUILD)
	@jobs=$(or $(TSAN_JOBS),$$(awk -v most=$(JOBS) -v gb=$(TSAN_GB_PER_JOB) \
	    '/^MemAvailable:/ { n = int($$2 / (gb * 1048576)); print (n < 1 ? 1 : n > most ? most : n) }' /proc/meminfo)); \
	  echo "make tsan: $$jobs test programs at a time"; \
	  cd $(TSAN_BUILD) && ctest -L threads --output-on-failure -j $$jobs

# The program, with the loopback quote server unless ORVEX_QUOTE_ADDR names one.
run: build
	@$(ROOT)/scripts/run-host $(BUILD)/bin

clean:
	@rm -rf $(BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
