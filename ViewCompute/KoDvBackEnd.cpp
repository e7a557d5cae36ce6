/*
 * Hands the request layer the one view computation the manager holds.
 */
#include "ViewCompute/KoDvBackEnd.h"

#include "ViewCompute/KoDvViewComputeMgr.h"

IKoDvViewComputeImpl& KoDvBackEnd::viewCompute() {
    return KoDvViewComputeMgr::get().impl();
}
