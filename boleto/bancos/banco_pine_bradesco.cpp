// boleto/bancos/banco_pine_bradesco.cpp — Pine titles issued through Bradesco.
#include "boleto/bancos/banco_pine_bradesco.h"

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

TOrvoBancoPineBradesco::TOrvoBancoPineBradesco(TOrvoBanco& AOwner) : TOrvoBancoPine(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoPineBradesco).Valores);
  fCorrespondente = true;
}

std::string TOrvoBancoPineBradesco::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 7;
  fpModulo->Documento = ATitulo.Carteira() + ATitulo.NossoNumero();
  fpModulo->Calcular();
  return DigitoModulo11ComP();
}

std::string TOrvoBancoPineBradesco::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  // The account in seven places, zeros on the left; one of more significant digits is refused.
  const std::string conta = SignificativosNoCampo(rtl::Trim(cedente.Conta()), 7, fpNome, "Conta" + titulo);
  return DigitosNoCampo(foundation::FiltrarDigitos(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) +
         DigitosNoCampo(rtl::Trim(ATitulo.Carteira()), 2, fpNome, "Carteira" + titulo) +
         DigitosNoCampo(ATitulo.NossoNumero(), 11, fpNome, "NossoNumero" + titulo) + conta + "0";
}

std::string TOrvoBancoPineBradesco::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoPineBradesco::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

std::string TOrvoBancoPineBradesco::MontarCampoNossoNumeroRemessa(TOrvoTitulo& ATitulo) {
  if (Boleto().Cedente().ResponEmissao != tbCliEmite) return std::string(24, '0') + "   ";
  const std::string com_digito = ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo);
  return std::string(11, '0') +
         DigitosNoCampo(com_digito, 13, fpNome, "NossoNumero" + DoTitulo(ATitulo)) + "   ";
}

std::string TOrvoBancoPineBradesco::DefineCodigoEmissaoRemessa(TOrvoTitulo&) {
  return Boleto().Cedente().ResponEmissao == tbCliEmite ? "4" : "7";
}

void TOrvoBancoPineBradesco::LerNossoNumeroRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  TOrvoBancoPine::LerNossoNumeroRetorno(ALinha, ATitulo);
  ATitulo.NossoNumeroCorrespondente = Copiar(ALinha, 95, fpTamanhoMaximoNossoNum);
}

}  // namespace orvo::boleto
