// The platform's path separator and list delimiter, so that the path API answers them without a call.
Object.defineProperty(window[$$internals_object$$].plugins, 'path', {
  value: { sep: $$path_separator$$, delimiter: $$path_delimiter$$ },
});
