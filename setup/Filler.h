#pragma once
// Content that a new installation ships: each program's part registers one filler, and the
// setup tool runs them in order after the schema is created.

#include <QString>

#include "db/Database.h"

namespace setup {

struct Context {
    db::DatabasePtr db;  // the new installation's alias database, schema already created
    QString root;        // the installation folder (the shell's folder)
    bool demo = false;   // fill demo subjects and results too
};

using FillFn = void (*)(Context&);

// Registers a filler; lower order runs first (shared tables use 0..99, programs 100 and up).
struct Registrar {
    Registrar(const char* name, int order, FillFn fn);
};

}  // namespace setup

// One filler per source file setup/fill_<name>.cpp:
//   OSTREL_SETUP_FILLER(jandor, 170, fillJandor)
#define OSTREL_SETUP_FILLER(name, order, fn) \
    static const ::setup::Registrar ostrel_setup_filler_##name(#name, order, fn)
