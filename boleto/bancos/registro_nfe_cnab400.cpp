// boleto/bancos/registro_nfe_cnab400.cpp — the NF-e records (type 4) of a CNAB 400 title.
#include "boleto/bancos/registro_nfe_cnab400.h"

#include <string>
#include <vector>

#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "foundation/util_math.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

std::vector<std::string> RegistrosNFe400(TOrvoTitulo& ATitulo, int APrimeiraSequencia, std::string_view ABanco) {
  TOrvoListadeNFes& notas = ATitulo.ListaDadosNFe();
  const int quantidade = notas.Count();
  const std::string titulo = " do título \"" + ATitulo.NumeroDocumento + "\"";
  const std::string vazio = std::string(15, ' ') + std::string(65, '0');
  std::vector<std::string> registros;
  for (int inicio = 0; inicio < quantidade; inicio += 3) {
    std::string slots;
    for (int i = inicio; i < inicio + 3; ++i) {
      if (i >= quantidade) {
        slots += vazio;
        continue;
      }
      const TOrvoDadosNFe& nfe = *notas.GetObject(i);
      const std::string chave = rtl::Trim(nfe.ChaveNFe);
      slots += MontarRegistroCnab(
          {CampoTexto(1, 15, nfe.NumNFe),
           CampoFixo(16, NumeroNoCampo(EmCentavosPar(nfe.ValorNFe), 13, ABanco, "ValorNFe" + titulo)),
           CampoFixo(29, DataCnab(nfe.EmissaoNFe, "ddmmyyyy")),
           CampoFixo(37, DigitosNoCampo(chave, 44, ABanco, "ChaveNFe" + titulo))},
          80);
    }
    registros.push_back(MontarRegistroCnab(
        {CampoFixo(1, "4"), CampoFixo(2, slots), CampoBrancos(242, 153),
         CampoFixo(395, NumeroNoCampo(APrimeiraSequencia + static_cast<int64_t>(registros.size()), 6, "sequencial do registro"))},
        400));
  }
  return registros;
}

}  // namespace orvo::boleto
