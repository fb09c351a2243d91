# Thin wrapper around CMake.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all build test asan-test bench demo clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DQUVO_SANITIZE=ON -DQUVO_BENCH=OFF

asan-test: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

# Calculates the example project (examples/project) in a temporary copy with the host program and prints
# where the printable documents are.
demo: build
	@dir=$$(mktemp -d "$${TMPDIR:-/tmp}/quvo-demo.XXXXXX") && cp examples/project/*.qxx "$$dir" && \
	  echo "Calculating the example project in $$dir" && \
	  $(BUILD)/install/bin/tragon2005 --output "$$dir/Beam.qxx" "$$dir/Column.qxx" "$$dir/Slab.qxx" && \
	  echo "The printable documents (RTF) are listed above; the calculated positions are in $$dir."

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
