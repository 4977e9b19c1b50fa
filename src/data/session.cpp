/*
 * Gives the registered owner's session state, or else one standalone state kept for the run.
 */
#include "data/session.h"

namespace qvn {

namespace {
SessionState *g_owner = nullptr;
}

SessionState &session()
{
    static SessionState standalone;
    return g_owner ? *g_owner : standalone;
}

void setSessionOwner(SessionState *owner)
{
    g_owner = owner;
}

}  // namespace qvn
