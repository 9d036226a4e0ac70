# The two commands that matter: `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=

.PHONY: all deps build build-asan check-builds play test test-fast fuzz libfuzzer bench format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The sanitizer build uses Clang, so that every `make test` builds the game with both compilers
# (the normal build takes the system's default, GCC on Debian). A build folder configured with
# another compiler before is configured afresh.
SAN_CC ?= clang
SAN_CXX ?= clang++
$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCITYBUS_SANITIZE=ON -DCITYBUS_BENCH=OFF \
		-DCMAKE_C_COMPILER=$(SAN_CC) -DCMAKE_CXX_COMPILER=$(SAN_CXX) $(CMAKE_FLAGS)

build-asan: deps
	@if [ -f $(ASAN_BUILD)/CMakeCache.txt ] && \
		! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*$(SAN_CXX)$$' $(ASAN_BUILD)/CMakeCache.txt; then \
		echo "build-asan: $(ASAN_BUILD) was configured with another compiler; configuring it afresh"; \
		rm -rf $(ASAN_BUILD)/CMakeCache.txt $(ASAN_BUILD)/CMakeFiles; fi
	@$(MAKE) --no-print-directory $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Release, RelWithDebInfo and Debug with GCC and with Clang, each in $(CHECK_BUILD)/COMPILER-TYPE,
# every target (tests and benchmarks too), warnings as errors: what a packager or another
# developer may build must build.
CHECK_BUILD ?= build-check
CHECK_TYPES ?= Release RelWithDebInfo Debug
CHECK_COMPILERS ?= gcc:g++ clang:clang++
check-builds: deps
	@mkdir -p $(CHECK_BUILD); set -e; for pair in $(CHECK_COMPILERS); do for type in $(CHECK_TYPES); do \
		cc=$${pair%%:*}; cxx=$${pair#*:}; dir=$(CHECK_BUILD)/$$cc-$$type; \
		echo "check-builds: $$cc $$type in $$dir"; \
		cmake -S . -B $$dir -DCMAKE_BUILD_TYPE=$$type -DCMAKE_C_COMPILER=$$cc \
			-DCMAKE_CXX_COMPILER=$$cxx $(CMAKE_FLAGS) >$$dir.configure.log 2>&1 || \
			{ cat $$dir.configure.log; exit 1; }; \
		cmake --build $$dir -j $(JOBS) >$$dir.log 2>&1 || \
			{ grep -E -B2 -A12 'error|warning' $$dir.log | head -n 200; \
			  echo "check-builds: $$cc $$type FAILED (full log: $$dir.log)"; exit 1; }; \
		echo "check-builds: $$cc $$type ok"; \
	done; done

play: build
	scripts/play $(BUILD)/app/citybus

# The suite runs twice: a normal build, then one under AddressSanitizer and UBSan. The whole-route
# drives (label "routes") run in the normal build only: under the sanitizers each takes minutes
# and exercises no code the gameplay scene tests do not already run there.
test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 1500
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 2400 -LE routes

# Only the normal build, for quick iteration.
test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 1500

# The loader and input-script fuzz cases of `make test`, many more of them, in both builds. A
# failure names the seed that reproduces it (CITYBUS_FUZZ_CASES=N reruns the first N). Where
# clang++ is installed, the libFuzzer targets of tests/libfuzzer run too, FUZZ_SECONDS each,
# from the shipped files, in a Clang build of their own ($(FUZZ_BUILD)).
FUZZ_CASES ?= 200000
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS = city_layout:world/city.json career_routes:routes.json bus_catalogue:buses.json \
	menu_links:links.json settings:Settings.json parking_courses:parking/courses.json input_script:
fuzz: build build-asan
	cd $(BUILD) && CITYBUS_FUZZ_CASES=$(FUZZ_CASES) ctest --output-on-failure -j $(JOBS) -R LoaderFuzz --timeout 3600
	cd $(ASAN_BUILD) && CITYBUS_FUZZ_CASES=$(FUZZ_CASES) ASAN_OPTIONS=detect_leaks=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -R LoaderFuzz --timeout 7200
	@if command -v clang++ >/dev/null; then $(MAKE) --no-print-directory libfuzzer; \
	else echo "fuzz: no clang++, the libFuzzer targets are skipped"; fi

libfuzzer:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCITYBUS_SANITIZE=OFF -DCITYBUS_LIBFUZZER=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(foreach t,$(FUZZ_TARGETS),fuzz_$(firstword $(subst :, ,$(t))))
	@set -e; for t in $(FUZZ_TARGETS); do \
		name=$${t%%:*}; seed=$${t#*:}; corpus=$(FUZZ_BUILD)/fuzz/corpus-$$name; \
		mkdir -p $$corpus; if [ -n "$$seed" ]; then cp assets/$$seed $$corpus/; fi; \
		echo "fuzz_$$name: $(FUZZ_SECONDS) s"; \
		log=$(FUZZ_BUILD)/fuzz/fuzz_$$name.log; \
		if ! ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/fuzz/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) \
			-max_len=65536 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/fuzz/ $$corpus >$$log 2>&1; \
		then tail -n 40 $$log; exit 1; fi; grep -E "executed_units|new_units_added" $$log; \
	done

bench: build
	scripts/bench $(BUILD)

format:
	find app game platform scenes tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CHECK_BUILD)
