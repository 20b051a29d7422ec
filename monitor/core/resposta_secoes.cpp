// monitor/core/resposta_secoes.cpp — the answer in sections.
#include "monitor/core/resposta_secoes.h"
#include <exception>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/trabalhos_adiados.h"

namespace orvo::monitor {

std::string ImprimirAposAutorizacao(const std::function<void()>& imprimir) {
  // A print handed to the service after the command fails the same way: its text is added to the
  // end of the answer, which keeps the authorisation.
  const orvo::rtl::TTrabalhosAdiados::TGrupo grupo(
      [](const std::string& falha) { return "Erro ao imprimir: " + falha + TRespostaSecoes::kQuebra; });
  try {
    imprimir();
  } catch (const std::exception& e) {
    return std::string("Erro ao imprimir: ") + e.what() + TRespostaSecoes::kQuebra;
  }
  return "";
}

void AdiarImpressoesDoComando() {
  if (orvo::rtl::TTrabalhosAdiados* adiados = orvo::rtl::TTrabalhosAdiados::DaThread()) adiados->Aceitar();
}

TRespostaSecoes& TRespostaSecoes::Texto(std::string_view texto) {
  FTexto += texto;
  return *this;
}

TRespostaSecoes& TRespostaSecoes::Linha(std::string_view texto) {
  FTexto += texto;
  FTexto += kQuebra;
  return *this;
}

TRespostaSecoes& TRespostaSecoes::Secao(std::string_view nome) {
  FTexto += kQuebra;
  FTexto += '[';
  FTexto += nome;
  FTexto += ']';
  FTexto += kQuebra;
  return *this;
}

namespace {

// The value on the key's line: each run of line breaks inside it one space, those at its end
// dropped. A break would start a line that is no key of the section (a service's message of
// several lines, "Nota(s) não confirmadas:" and one line a document), which a caller reading
// the answer key by key cannot tell from the next key.
void AcrescentarEmUmaLinha(std::string& texto, std::string_view valor) {
  const size_t fim = valor.find_last_not_of("\r\n");
  valor = fim == std::string_view::npos ? std::string_view() : valor.substr(0, fim + 1);
  for (size_t i = 0; i < valor.size();) {
    const size_t quebra = valor.find_first_of("\r\n", i);
    if (quebra == std::string_view::npos) {
      texto += valor.substr(i);
      break;
    }
    texto += valor.substr(i, quebra - i);
    texto += ' ';
    i = valor.find_first_not_of("\r\n", quebra);
  }
}

}  // namespace

TRespostaSecoes& TRespostaSecoes::Campo(std::string_view chave, std::string_view valor) {
  FTexto += chave;
  FTexto += '=';
  AcrescentarEmUmaLinha(FTexto, valor);
  return Texto(kQuebra);
}

TRespostaSecoes& TRespostaSecoes::CampoFinal(std::string_view chave, std::string_view valor) {
  FTexto += chave;
  FTexto += '=';
  AcrescentarEmUmaLinha(FTexto, valor);
  return *this;
}

TRespostaSecoes& CamposSituacao(TRespostaSecoes& resposta, std::string_view verAplic,
                                orvo::dfe::TOrvoTipoAmbiente tpAmb, int64_t cStat, std::string_view xMotivo) {
  return resposta.Campo("Versao", verAplic)
      .Campo("TpAmb", AmbienteDaResposta(tpAmb))
      .Campo("VerAplic", verAplic)
      .Campo("CStat", cStat)
      .Campo("XMotivo", xMotivo);
}

std::string NumeroSecao(int numero) {
  std::string texto = std::to_string(numero);
  return texto.size() < 3 ? std::string(3 - texto.size(), '0') + texto : texto;
}

std::string DataHoraDaResposta(orvo::rtl::TDateTime valor) {
  // A moment the reply did not carry (the zero date) is written empty, never as 30/12/1899.
  if (valor == 0) return "";
  return orvo::rtl::DateTimeToStr(valor, orvo::rtl::BrazilianFormatSettings());
}

std::string AmbienteDaResposta(orvo::dfe::TOrvoTipoAmbiente ambiente) { return orvo::dfe::TipoAmbienteParaCodigo(ambiente); }

}  // namespace orvo::monitor
