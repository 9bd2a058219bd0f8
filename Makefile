# Kindrex: the two commands of the README, and the steps they are made of.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN := build-asan
# The test builds treat warnings as errors (make test sets WERROR=ON); a build
# of its own keeps whatever its folder was configured with, OFF on a fresh one.
WERROR ?=
WERROR_FLAG := $(if $(WERROR),-DKINDREX_WERROR=$(WERROR))

.PHONY: run test deps build build-asan demo bench clean

run: build
	@bash scripts/run-demo

test: deps
	$(MAKE) build build-asan WERROR=ON
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j$(JOBS)

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKINDREX_SANITIZE=ON $(WERROR_FLAG) >/dev/null
	cmake --build $(ASAN) -j$(JOBS)

bench: build
	$(BUILD)/bench/index_bench
	$(BUILD)/bench/book_bench

clean:
	rm -rf $(BUILD) $(ASAN)
