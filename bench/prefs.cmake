citybus_bench(bench_prefs prefs_bench.cpp citybus_prefs)
