// What the file system offers the modules above it: file-name patterns, how access and sharing
// combine, and the files a running service holds open.
#pragma once

#include "files/access_rights.h"
#include "files/service_holds.h"
#include "files/wildcard.h"
