# Kindrex: the two commands of the README, and the steps they are made of.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN := build-asan

.PHONY: run test deps build build-asan demo bench clean

run: build
	@bash scripts/run-demo

test: deps
	$(MAKE) build build-asan
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j$(JOBS)

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKINDREX_SANITIZE=ON >/dev/null
	cmake --build $(ASAN) -j$(JOBS)

bench: build
	$(BUILD)/bench/index_bench
	$(BUILD)/bench/book_bench

clean:
	rm -rf $(BUILD) $(ASAN)
