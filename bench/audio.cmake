citybus_bench(bench_audio audio_bench.cpp citybus_audio)
