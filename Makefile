# make run            installs what is missing, builds and starts the IDE
# make test           installs what is missing, builds and runs every test
# make test-sanitize  the same suite built with AddressSanitizer and UBSan in build-sanitize/
# make test-tsan      the same suite built with ThreadSanitizer in build-tsan/
# make fuzz           builds the libFuzzer targets with clang in build-fuzz/ and runs each one
#                     for FUZZ_SECONDS (FUZZ_JOBS at a time); not part of make test
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=
# ccache when it is there: the second build of the same sources in another folder is cheap.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The tests start make themselves (build steps); they must not inherit this make's level, flags
# and job server, or the inner make prints directory lines and joins the outer job pool.
CTEST := env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS QT_QPA_PLATFORM=offscreen ctest

.PHONY: all deps configure build run test test-sanitize test-tsan fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(LAUNCHER) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run-ide.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && $(CTEST) --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) $(LAUNCHER) -DVX_SANITIZE=address,undefined \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && $(CTEST) --output-on-failure -j $(JOBS)

test-tsan: deps
	@cmake -S . -B $(TSAN_DIR) $(LAUNCHER) -DVX_SANITIZE=thread \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS)
	@cd $(TSAN_DIR) && $(CTEST) --output-on-failure -j $(JOBS)

fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) $(LAUNCHER) -DCMAKE_CXX_COMPILER=clang++ -DVX_FUZZ=ON \
		-DVX_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzz_targets -j $(JOBS)
	@bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR) $(FUZZ_DIR)
