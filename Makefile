# The two commands of the README:
#   make run   set up, build, and run the main job on the default machine (./machine)
#   make test  set up, build, and run every test
BUILD ?= build
JOBS ?= 2
MACHINE ?= machine

.PHONY: setup build run test bench format-check fuzz sanitize clean

setup:
	@scripts/setup-packages.sh

# Ninja when present, else Make.
GENERATOR := $(if $(shell command -v ninja),-G Ninja,)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/main-job.sh $(BUILD) $(MACHINE)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

format-check: setup
	@scripts/check-format.sh

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# Reliability: every reader of outside input under libFuzzer, FUZZ_SECONDS a target; the tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, the threaded ones under ThreadSanitizer (see README).
FUZZ_SECONDS ?= 60
fuzz: setup
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz.sh

sanitize: setup
	@JOBS=$(JOBS) scripts/sanitize.sh

clean:
	rm -rf $(BUILD)
