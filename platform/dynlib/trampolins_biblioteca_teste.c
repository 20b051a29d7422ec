/* platform/dynlib/trampolins_biblioteca_teste.c — a shared library for the trampolines' tests:
 * functions whose arguments travel in every way the calling convention has (integer and vector
 * registers, the stack, a variadic list, a large structure returned through memory). */
#include <stdarg.h>

typedef struct {
  long a, b, c, d;
  double e;
} orvo_teste_grande;

long orvo_teste_inteiros(long a, long b, long c, long d, long e, long f, long g, long h) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}

double orvo_teste_reais(double a, double b, double c, double d, double e, double f, double g, double h, double i,
                        double j) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}

double orvo_teste_variadica(int quantos, ...) {
  va_list lista;
  va_start(lista, quantos);
  double total = 0;
  for (int k = 0; k < quantos; ++k) total += (k % 2 == 0) ? va_arg(lista, int) : va_arg(lista, double);
  va_end(lista);
  return total;
}

orvo_teste_grande orvo_teste_estrutura(long base, double real) {
  orvo_teste_grande g = {base, base + 1, base + 2, base + 3, real * 2};
  return g;
}

int orvo_teste_concorrente(int valor) { return valor * 3; }
