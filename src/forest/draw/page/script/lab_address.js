// The page's address as the laboratory keeps it: the operations done, each part added or
// taken off its end as it is done or undone. It owns the address's text.

import { labAddressPart } from './lab_commands.js';

// The address of the page, which keeps the operations done, each added or taken off its end
// as it is done or undone, so that keeping it costs the same however long the history; a
// query string stays as it was. Past what a browser keeps of an address, it stops growing,
// and says so.
const ADDRESS_MOST = 2 * 1024 * 1024 - 4096; // Chrome keeps 2 MiB; room for the rest of it
class LabAddress {
  constructor(window, say) {
    this.window = window;
    this.say = say;
    this.parts = []; // the end of each operation's part in text
    this.text = '';
    this.full = false;
  }

  // Follows the operations the session has done now: one more or one less at a time, but
  // after the address is replayed.
  follow(session) {
    const count = session.operationCount();
    if (count <= this.parts.length) {
      if (count === this.parts.length && !this.full) return;
      this.parts.length = count;
      this.text = this.text.slice(0, this.parts.at(-1) ?? 0);
      this.full = false;
    } else if (this.full) {
      return;
    } else {
      const added =
        count === this.parts.length + 1
          ? [session.lastOperation()]
          : session.operations().slice(this.parts.length);
      for (const operation of added) if (!this.add(labAddressPart(operation))) break;
    }
    const { pathname, search } = this.window.location;
    const hash = this.text === '' ? '' : `#lab=${this.text}`;
    this.window.history.replaceState(null, '', `${pathname}${search}${hash}`);
  }

  // Adds an operation's part, unless the address would then pass what a browser keeps.
  add(part) {
    const joined = this.parts.length > 0 ? `~${part}` : part;
    const { pathname, search } = this.window.location;
    if (pathname.length + search.length + this.text.length + joined.length + 5 > ADDRESS_MOST) {
      this.full = true;
      this.say(
        `The address keeps the first ${this.parts.length} operations: a longer one would pass ` +
          'what a browser keeps, so a reload runs those alone.',
      );
      return false;
    }
    this.text += joined;
    this.parts.push(this.text.length);
    return true;
  }
}

export { ADDRESS_MOST, LabAddress };
