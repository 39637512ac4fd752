"""Headless Chromium driven by Selenium, as the page's tests and benchmark start it: no
network of its own, a profile of its own (removed when it quits), and the sandbox off only
where Chromium runs as root, which it will not do with it on."""

import os
import re
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def owned_folder(kind):
    """A new temporary folder named for this process, as unionfind-KIND-PID-XXXX. A run that
    was killed (a timeout, Ctrl-C) could not remove its folders: those of processes that are
    gone are removed here, never those of a run still going beside this one."""
    prefix = f"unionfind-{kind}-"
    parent = tempfile.gettempdir()
    for name in os.listdir(parent):
        owner = re.fullmatch(re.escape(prefix) + r"(\d+)-.+", name)
        if owner and not alive(int(owner.group(1))):
            shutil.rmtree(os.path.join(parent, name), ignore_errors=True)
    return tempfile.mkdtemp(prefix=f"{prefix}{os.getpid()}-")


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:  # another user's: alive
        return True
    return True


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
    profile = owned_folder("chromium")
    options.add_argument("--user-data-dir=" + profile)
    if not scripts:
        options.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2}
        )
    if logs:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    if chromium:
        options.binary_location = chromium
    # Chromium's own temporary files go inside the profile, and so with it, even when killed.
    service = Service(chromedriver, env={**os.environ, "TMPDIR": profile})
    driver = webdriver.Chrome(service=service, options=options)
    quit_browser = driver.quit

    def quit_and_clean_up():  # the profile goes with the browser
        try:
            quit_browser()
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    driver.quit = quit_and_clean_up
    return driver
