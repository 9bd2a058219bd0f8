# Kindrex: the two commands of the README, and the steps they are made of.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN := build-asan
FUZZ := build-fuzz
FUZZ_SECONDS ?= 60
# The test builds treat warnings as errors (make test sets WERROR=ON); a build
# of its own keeps whatever its folder was configured with, OFF on a fresh one.
WERROR ?=
WERROR_FLAG := $(if $(WERROR),-DKINDREX_WERROR=$(WERROR))

.PHONY: run test deps build build-asan demo bench clean fuzz build-fuzz tidy

# The demo needs the program only: one line per step, the build's own
# output in build/make-run.log (shown when a step fails).
RUN_LOG := $(BUILD)/make-run.log
run: deps
	@bash scripts/run-step $(RUN_LOG) "Configuring the build in $(BUILD)/" \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG)
	@bash scripts/run-step $(RUN_LOG) "Building $(BUILD)/kindrex" \
	  cmake --build $(BUILD) -j$(JOBS) --target kindrex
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

# libFuzzer (clang) runs each fuzz target FUZZ_SECONDS and fails on any
# finding, keeping the reproducer in build-fuzz/findings.
fuzz: build-fuzz
	bash scripts/run-fuzz $(FUZZ) $(FUZZ_SECONDS)

build-fuzz: deps
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DKINDREX_FUZZ=ON >/dev/null
	cmake --build $(FUZZ) -j$(JOBS) --target fuzz_database_book fuzz_gedcom_import fuzz_settings_book fuzz_database_lists fuzz_data_folder_line

# clang-tidy (Debian's clang-tidy) over src/ with the checks of .clang-tidy,
# on the compile commands of the build, which is configured when it has none;
# any finding fails. The FINAL CUT views (src/ui/*.cpp; their models in
# src/ui/model/ are checked) are left out: clang 14 cannot compile FINAL CUT's
# headers with libstdc++ 12 in C++20 (a std::vector of the incomplete
# FListView::Header), which GCC builds.
RUN_CLANG_TIDY ?= $(shell command -v run-clang-tidy-14 || command -v run-clang-tidy)
tidy:
	@test -n "$(RUN_CLANG_TIDY)" || { echo "run-clang-tidy is missing: apt-get install clang-tidy"; exit 1; }
	@test -f $(BUILD)/compile_commands.json || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG) >/dev/null
	$(RUN_CLANG_TIDY) -p $(BUILD) -j$(JOBS) -quiet '$(CURDIR)/src/(?!ui/[^/]+\.cpp$$)'

bench: build
	cmake --build $(BUILD) -j$(JOBS) --target kindrex_benchmarks
	$(BUILD)/bench/index_bench
	$(BUILD)/bench/book_bench

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
