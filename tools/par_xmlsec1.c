/* tools/par_xmlsec1.c — the libxmlsec1 peer of the signing benchmark (tools/medir_pares.py builds
 * and runs it): a document holding its signature's template, read from text, signed with the key
 * and certificate of a PKCS#12 file and written back to text, ROUNDS times in one process; prints
 * {"med_us": ...}, the median wall time of one round (the first not counted).
 *
 *   par_xmlsec1 TEMPLATE.xml KEY.pfx PASSWORD ROUNDS
 */
#include <libxml/parser.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

static double agora_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static int comparar(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: par_xmlsec1 TEMPLATE.xml KEY.pfx PASSWORD ROUNDS\n");
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (f == NULL) return 1;
  static char texto[1 << 22];
  const size_t tamanho = fread(texto, 1, sizeof texto, f);
  fclose(f);
  const int rodadas = atoi(argv[4]);
  xmlInitParser();
  if (xmlSecInit() < 0 || xmlSecCryptoAppInit(NULL) < 0 || xmlSecCryptoInit() < 0) return 1;
  xmlSecKeyPtr chave = xmlSecCryptoAppKeyLoad(argv[2], xmlSecKeyDataFormatPkcs12, argv[3], NULL, NULL);
  if (chave == NULL || rodadas < 1) return 1;
  double* tempos = calloc((size_t)rodadas + 1, sizeof(double));
  const xmlChar* ids[] = {BAD_CAST "Id", NULL};
  for (int r = 0; r <= rodadas; ++r) {
    const double inicio = agora_us();
    xmlDocPtr doc = xmlReadMemory(texto, (int)tamanho, NULL, NULL, 0);
    if (doc == NULL) return 1;
    xmlSecAddIDs(doc, xmlDocGetRootElement(doc), ids);
    xmlNodePtr assinatura = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
    xmlSecDSigCtxPtr contexto = xmlSecDSigCtxCreate(NULL);
    contexto->signKey = xmlSecKeyDuplicate(chave);
    if (assinatura == NULL || xmlSecDSigCtxSign(contexto, assinatura) < 0) return 1;
    xmlChar* saida = NULL;
    int n = 0;
    xmlDocDumpMemory(doc, &saida, &n);
    xmlFree(saida);
    xmlSecDSigCtxDestroy(contexto);
    xmlFreeDoc(doc);
    tempos[r] = agora_us() - inicio;
  }
  qsort(tempos + 1, (size_t)rodadas, sizeof(double), comparar);
  printf("{\"med_us\": %.1f, \"n\": %d}\n", tempos[1 + rodadas / 2], rodadas);
  return 0;
}
