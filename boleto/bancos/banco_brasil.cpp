// boleto/bancos/banco_brasil.cpp — Banco do Brasil: nosso número, check digit and barcode.
#include "boleto/bancos/banco_brasil.h"

#include "boleto/boleto_texto.h"

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

bool carteira_livre(const std::string& carteira) { return carteira == "16" || carteira == "18"; }

}  // namespace

TOrvoBancoBrasil::TOrvoBancoBrasil(TOrvoBanco& AOwner) : TOrvoBancoSemCnab(AOwner) {
  fpDigito = 9;
  fpNome = "Banco do Brasil";
  fpNumero = 1;
  fpTamanhoMaximoNossoNum = 0;
  fpTamanhoConta = 12;
  fpTamanhoAgencia = 4;
  fpTamanhoCarteira = 2;
  fpCodigosMoraAceitos = "123";
}

int TOrvoBancoBrasil::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero,
                                                   const std::string&) {
  const std::string& convenio = Boleto().Cedente().Convenio;
  if (convenio.empty())
    throw foundation::EOrvoException(fpNome + " requer que o Convênio do Cedente " + "seja informado.");
  if (Carteira.empty())
    throw foundation::EOrvoException(fpNome + " requer que a carteira seja " + "informada antes do Nosso Número.");
  const int c = rtl::Utf8Length(rtl::Trim(convenio));
  const int n = rtl::Utf8Length(rtl::Trim(NossoNumero));
  const std::string k = rtl::Trim(Carteira);
  if (n >= 11 && ((c == 6 && (k == "16" || k == "18")) || (c == 7 && (k == "17" || k == "18")))) return 17;
  if (c <= 4) return 7;
  if (c == 5) return 5;
  if (c == 6) return (k == "12" || k == "15" || k == "17" || k == "18") ? 5 : 11;
  return 10;
}

std::string TOrvoBancoBrasil::FormatarNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string nosso_numero = ATitulo.NossoNumero();
  const std::string& convenio = Boleto().Cedente().Convenio;
  const int l = rtl::Utf8Length(convenio);
  const int maximo = CalcularTamMaximoNossoNumero(ATitulo.Carteira(), nosso_numero);
  const auto pad = [](const std::string& texto, int n) { return foundation::CompletarAEsquerda(texto, n, U'0'); };
  std::string resultado;
  if (carteira_livre(ATitulo.Carteira()) && l == 6 && maximo == 17)
    resultado = pad(nosso_numero, 17);
  else if (l <= 4)
    resultado = pad(convenio, 4) + pad(nosso_numero, 7);
  else if (l <= 6)
    resultado = pad(convenio, 6) + pad(nosso_numero, 5);
  else if (l == 7)
    resultado = pad(convenio, 7) +
                (nosso_numero.size() > 10 ? nosso_numero.substr(nosso_numero.size() - 10) : pad(nosso_numero, 10));
  else
    resultado = nosso_numero;
  if (fpAOwner.TipoCobranca() == cobBancoDoBrasilAPI)
    resultado = "000" + pad(convenio, 7) + foundation::CompletarAEsquerda(ATitulo.NossoNumero(), 10, U' ');
  return resultado;
}

std::string TOrvoBancoBrasil::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  // Weights 9, 8, ..., 2 from the rightmost digit, again from 9; the remainder itself is the digit.
  const std::string numero = FormatarNossoNumero(ATitulo);
  int soma = 0, peso = 9;
  for (auto it = numero.rbegin(); it != numero.rend(); ++it) {
    if (*it >= '0' && *it <= '9') soma += (*it - '0') * peso;
    peso = peso == 2 ? 9 : peso - 1;
  }
  const int resto = soma % 11;
  return resto == 10 ? std::string("X") : std::to_string(resto);
}

std::string TOrvoBancoBrasil::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const int l = rtl::Utf8Length(Boleto().Cedente().Convenio);
  const std::string completo = FormatarNossoNumero(ATitulo);
  if ((l == 6 && CalcularTamMaximoNossoNumero(ATitulo.Carteira(), foundation::FiltrarDigitos(ATitulo.NossoNumero())) == 17) ||
      l == 7 || fpAOwner.TipoCobranca() == cobBancoDoBrasilAPI)
    return completo;
  return completo + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBrasil::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  int64_t conta = 0;
  if (!rtl::TryStrToInt64(foundation::FiltrarDigitos(cedente.Conta()), conta)) conta = 0;
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + std::to_string(conta) + "-" + cedente.ContaDigito;
}

std::string TOrvoBancoBrasil::MontarCampoCarteira(TOrvoTitulo& ATitulo) {
  const std::string& modalidade = Boleto().Cedente().Modalidade;
  return modalidade.empty() ? ATitulo.Carteira() : ATitulo.Carteira() + "/" + modalidade;
}

std::string TOrvoBancoBrasil::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const int l = rtl::Utf8Length(cedente.Convenio);
  // A convênio of 8 or more characters fits no form of the bank: its barcode would be short.
  if (l >= 8)
    throw EOrvoBoleto("Banco do Brasil: convênio \"" + cedente.Convenio +
                      "\" com mais de 7 caracteres não tem código de barras.");
  std::string numero = FormatarNossoNumero(ATitulo);
  if (fpAOwner.TipoCobranca() == cobBancoDoBrasilAPI) numero.erase(0, 3);
  const int maximo = CalcularTamMaximoNossoNumero(ATitulo.Carteira(), ATitulo.NossoNumero());
  const int64_t centavos = EmCentavos(ATitulo.ValorDocumento());
  std::string codigo = "0019" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                       foundation::InteiroComZeros(centavos, 10);
  if (carteira_livre(ATitulo.Carteira()) && l == 6 && maximo == 17) {
    codigo += cedente.Convenio + numero + "21";
  } else {
    if (l == 7) codigo += "000000";
    codigo += numero;
    if (l <= 6) {
      int64_t conta = 0;
      if (!rtl::TryStrToInt64(foundation::FiltrarDigitos(cedente.Conta()), conta)) conta = 0;
      codigo += foundation::CompletarAEsquerda(foundation::FiltrarDigitos(cedente.Agencia()), 4, U'0') +
                foundation::InteiroComZeros(conta, 8);
    }
    codigo += ATitulo.Carteira();
  }
  if (codigo.size() != 43 || foundation::FiltrarDigitos(codigo) != codigo)
    throw EOrvoBoleto("Código de barras inválido para o título \"" + ATitulo.NumeroDocumento + "\": " + codigo);
  return codigo.substr(0, 4) + CalcularDACCodigoBarras(codigo) + codigo.substr(4);
}

}  // namespace orvo::boleto
