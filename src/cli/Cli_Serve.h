#pragma once

#include <QStringList>

// tessera-cli serve FOLDER [--address A] [--port P]: answers as every slave of the rules would,
// until interrupted. 0 when ended by SIGINT or SIGTERM, 1 when it could not start, 2 for usage.
int Serve_Command(const QStringList &args);
