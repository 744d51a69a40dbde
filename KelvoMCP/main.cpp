// kelvo-mcp: serves the project memory to an AI client over standard input and output.
#include "ServerProcess.h"
#include "StdioTransport.h"

#include <unistd.h>

int main()
{
    StdioTransport io(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
    return ServerProcess::run(io);
}
