#pragma once

// The meaning of a piece of feedback (badges, status dots, notices, notifications). Never
// stored; each view turns it into colours when it draws.
enum class KelvoTone { neutral, accent, success, warning, error, info };
