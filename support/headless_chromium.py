"""Headless Chromium driven by Selenium, as the page's tests and benchmark start it: no
network of its own, a profile of its own (removed when it quits), and the sandbox off only
where Chromium runs as root, which it will not do with it on."""

import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def headless_chromium(chromedriver, scripts=True, chromium="", logs=False):
    """A new browser. Without scripts, the pages it opens run none; with logs, it keeps the
    console's messages and the network's events for get_log."""
    options = webdriver.ChromeOptions()
    for flag in (
        "--headless=new",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--window-size=1000,900",
    ):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    profile = tempfile.mkdtemp(prefix="unionfind-chromium-")
    options.add_argument("--user-data-dir=" + profile)
    if not scripts:
        options.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2}
        )
    if logs:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    if chromium:
        options.binary_location = chromium
    driver = webdriver.Chrome(service=Service(chromedriver), options=options)
    quit_browser = driver.quit

    def quit_and_clean_up():  # the profile goes with the browser
        try:
            quit_browser()
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    driver.quit = quit_and_clean_up
    return driver
