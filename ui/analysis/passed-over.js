// Source lines of a known layout that carry no frame: counted, and the first one kept so the
// user can find what was left out.
export class PassedOver {
  constructor() {
    this.count = 0;
    this.first = 0;
  }

  add(number) {
    if (this.count === 0) this.first = number;
    this.count++;
  }

  summary() {
    return this.count === 0 ? null : { count: this.count, first: this.first };
  }
}
