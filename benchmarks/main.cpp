// Measures the program's pages side by side with bare baselines, against the
// test server:
//   tests/support/test_server.sh start build/test-server db/schema.sql
//   build/benchmarks/page_benchmark [--members 10000,100000] [--rounds 5] [--page "member page"]
//   tests/support/test_server.sh stop build/test-server
#include "page_benchmark.h"

int main(int argc, char* argv[])
{
    return run_page_benchmarks(argc, argv);
}
