#include "widgets/window_host.h"

namespace qvn {

namespace {
WindowHost *g_host = nullptr;
}

WindowHost *windowHost()
{
    return g_host;
}

void setWindowHost(WindowHost *host)
{
    g_host = host;
}

}  // namespace qvn
