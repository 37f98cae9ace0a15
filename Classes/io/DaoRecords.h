#pragma once

// The generated `dao` record classes. Their header is generated into the build
// tree, either mirroring the schema's path or flat beside its folder
// depending on the protobuf build rules; include this header rather than the
// generated one.
#if __has_include("Classes/io/dao.pb.h")
#include "Classes/io/dao.pb.h"
#else
#include "io/dao.pb.h"
#endif
