#include "db/engine.h"

#include "db/file/file_engine.h"

namespace qvn {

namespace {

std::unique_ptr<Engine> &held()
{
    static std::unique_ptr<Engine> engine;
    return engine;
}

}  // namespace

const Engine &engine()
{
    // No database open: what data code asks then is answered as the file
    // answers it.
    static const std::unique_ptr<Engine> none = fileEngine();
    const std::unique_ptr<Engine> &opened = held();
    return opened ? *opened : *none;
}

void holdEngine(std::unique_ptr<Engine> opened)
{
    held() = std::move(opened);
}

}  // namespace qvn
