"""The environment that makes unionfind wire the same forest every time, for the page's tests
and the benchmarks: the stand-in clock preloaded, standing at one second."""

import os

SECOND = "1700000000"


def fixed_clock(library, second=SECOND):
    """os.environ with the stand-in clock's library (libfake_time.so) preloaded. It is named by
    its file alone and found through the library path, since the loader splits LD_PRELOAD at
    spaces; the sanitizers are told to let it come first."""
    library = os.path.abspath(library)
    return dict(
        os.environ,
        LD_PRELOAD=os.path.basename(library),
        LD_LIBRARY_PATH=os.path.dirname(library),
        UNIONFIND_TEST_TIME=second,
        ASAN_OPTIONS="verify_asan_link_order=0",
    )
