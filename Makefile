# Short commands over the CMake presets. Each installs what it needs first.

SOURCES = $(shell find PublicInterfaces bench binding examples hlr host math system tests -name '*.h' -o -name '*.cpp')

# The folders whose sources `make tidy` reads with the checks of .clang-tidy, a file on each core at a time.
TIDY_FOLDERS = PublicInterfaces|bench|binding|examples|hlr|host|math|system|tests
TIDY_JOBS ?= $(shell nproc)

# The tests of the system's threads under ThreadSanitizer; the rest of the library runs on one thread.
TSAN_TESTS = Threads*:ThreadPool*:ThreadRegistry*:MutexHandle*:RecursiveMutex*:WaitPoint*

.PHONY: all setup demo test test-sanitize test-tsan check-install bench fuzz format check-format tidy clean

all: setup
	cmake --preset release
	cmake --build --preset release

setup:
	@scripts/install-packages g++ cmake ninja-build libgtest-dev libgmock-dev

demo: setup
	cmake --preset release
	cmake --build --preset release --target tavik-draw
	build/bin/tavik-draw tests/data/parts/bracket.model -o build/bracket.svg
	@echo "The picture is in build/bracket.svg"

test: all
	ctest --preset release

check-install: all
	scripts/check-install

# Times the big scenes and every view of the parts in a release build; not part of `make test`.
bench: setup
	@scripts/install-packages libbenchmark-dev
	cmake --preset release
	cmake --build --preset release --target tavik_bench
	build/bin/tavik_bench

test-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

test-tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan
	build/tsan/bin/system_tests --gtest_brief=1 --gtest_filter='$(TSAN_TESTS)'

# The fuzz targets, in build/fuzz/bin. Run one with its corpus folder, e.g.
# build/fuzz/bin/restore_fuzzer CORPUS -max_total_time=600; keep what it finds in tests/fuzz/found/.
fuzz: setup
	@scripts/install-packages clang-19 libclang-rt-19-dev
	cmake --preset fuzz
	cmake --build --preset fuzz

format:
	@scripts/install-packages clang-format-14
	@clang-format-14 -i $(SOURCES)

check-format:
	@scripts/install-packages clang-format-14
	@clang-format-14 --dry-run --Werror $(SOURCES)

# Needs only the compile commands of the release build, not the build itself. The compiler's own warnings are the
# build's to judge: CI's -Werror would otherwise make them clang-tidy's too, and only there.
tidy: setup
	@scripts/install-packages clang-tidy-14
	cmake --preset release
	run-clang-tidy-14 -p build -j $(TIDY_JOBS) -quiet -extra-arg=-Wno-error '^$(CURDIR)/($(TIDY_FOLDERS))/'

clean:
	rm -rf build
