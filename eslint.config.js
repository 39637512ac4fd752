// The checks the page's script and its tests are held to: faults and leftovers, not taste.
'use strict';

module.exports = [
  {
    files: ['src/forest/draw/page/**/*.js', 'tests/forest/draw/page/**/*.js', 'eslint.config.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'commonjs',
      globals: {
        document: 'readonly',
        TextEncoder: 'readonly',
        TextDecoder: 'readonly',
        __dirname: 'readonly',
      },
    },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-undef': 'error',
      'no-unused-vars': 'error',
      'no-use-before-define': ['error', { functions: false, classes: false }],
      'no-redeclare': 'error',
      'no-shadow': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      eqeqeq: 'error',
      strict: ['error', 'global'],
      'no-implicit-globals': 'error',
      'no-unreachable': 'error',
      'no-dupe-keys': 'error',
      'no-duplicate-case': 'error',
      'no-self-compare': 'error',
      'no-constant-condition': 'error',
      'no-unsafe-finally': 'error',
      'no-eval': 'error',
      'no-implied-eval': 'error',
      'no-new-func': 'error',
      'no-script-url': 'error',
      'no-loop-func': 'error',
      'array-callback-return': 'error',
      'consistent-return': 'error',
      curly: ['error', 'multi-line'],
    },
  },
  {
    // The page's script is modules; its tests load them as such.
    files: ['src/forest/draw/page/**/*.js'],
    languageOptions: { sourceType: 'module' },
    rules: {
      'max-lines': ['error', { max: 400 }],
      'max-lines-per-function': ['error', { max: 60 }],
    },
  },
  {
    // Every part takes the page's elements as parameters; only main reads them from the page.
    files: ['src/forest/draw/page/script/**/*.js'],
    ignores: ['src/forest/draw/page/script/main.js'],
    rules: { 'no-restricted-globals': ['error', 'document', 'window'] },
  },
];
