#pragma once

class PageRegistry;

// Adds the motion studio to the main window's pages.
void registerMotionPages(PageRegistry &pages);
