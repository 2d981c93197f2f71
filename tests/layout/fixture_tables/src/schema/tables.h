// preparations: high/prepare.cpp
// whole-store: schema
