# Short commands over the CMake presets. Each installs what it needs first.

SOURCES = $(shell find PublicInterfaces bench binding examples hlr host math system tests -name '*.h' -o -name '*.cpp')

.PHONY: all setup demo test test-sanitize fuzz format check-format clean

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

test-sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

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

clean:
	rm -rf build
