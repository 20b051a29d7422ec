// nfse/model/nfse_classes.cpp — resetting a note for a new reading and the public link of a note.
#include "nfse/model/nfse_classes.h"

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/format_float.h"

namespace orvo::nfse {

void TNFSe::Clear() {
  NomeArq.clear();
  IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  DataEmissao = 0;
  NaturezaOperacao = TnfseNaturezaOperacao::no1;
  RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
  OptanteSimplesNacional = TnfseSimNao::snNao;
  OptanteMEISimei = TnfseSimNao::snNao;
  IncentivadorCultural = TnfseSimNao::snNao;
  StatusRps = TStatusRPS::srNormal;
  RpsSubstituido.Numero.clear();
  RpsSubstituido.Serie.clear();
  RpsSubstituido.Tipo = TTipoRPS::trRPS;
  SituacaoNfse = TStatusNFSe::snNormal;
  NfseCancelamento.DataHora = 0;
  NfseSubstituidora.clear();
  Numero.clear();
  CodigoVerificacao.clear();
  Competencia = 0;
  NfseSubstituida.clear();
  OutrasInformacoes.clear();
  InformacoesComplementares.clear();
  ValorCredito = 0;
  TipoEmissao = TTipoEmissao::teNormalNFSe;
  EmpreitadaGlobal = TEmpreitadaGlobal::EgOutros;
  ModeloNFSe.clear();
  Canhoto = TnfseCanhoto::tcNenhum;
  LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;
  Servico.ItemServico.Clear();
  Servico.Deducao.Clear();
  CondicaoPagamento.Parcelas.Clear();
  Quartos.Clear();
  email.Clear();
  Despesa.Clear();
  Genericos.Clear();
  verAplic.clear();
  OptanteSN = TOptanteSN::osnNaoOptante;
  RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalpeloSN;
}

namespace {

// Every occurrence of the placeholder, letter case counting.
void Trocar(std::string& texto, std::string_view marcador, std::string_view valor) {
  texto = foundation::SubstituirSeContem(texto, marcador, valor);
}

std::string MinusculasAscii(std::string texto) {
  for (char& c : texto)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return texto;
}

void PreencherSeVazio(std::string& campo, const std::string& valor) {
  if (campo.empty()) campo = valor;
}

}  // namespace

std::string TNFSe::LinkNFSe(TLinkNFSeParam* P) {
  if (!P) return {};
  PreencherSeVazio(P->CodVerificacao, CodigoVerificacao);
  PreencherSeVazio(P->NumNFSe, Numero);
  PreencherSeVazio(P->ChaveAcesso, ChaveAcesso);
  if (P->ValorServico.empty()) P->ValorServico = rtl::FloatToStr(Servico.Valores.ValorLiquidoNfse);
  PreencherSeVazio(P->CNPJ, Prestador.IdentificacaoPrestador.CpfCnpj);
  PreencherSeVazio(P->InscMun, Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  PreencherSeVazio(P->ID, infNFSe.ID);

  std::string link = P->Ambiente != 0 ? P->HomLinkURL : P->ProLinkURL;
  Trocar(link, "%CodVerif%", P->CodVerificacao);
  Trocar(link, "%CodVerifSoAlfanum%", foundation::FiltrarLetrasEDigitos(P->CodVerificacao));
  Trocar(link, "%NumeroNFSe%", P->NumNFSe);
  Trocar(link, "%ChaveAcesso%", P->ChaveAcesso);
  Trocar(link, "%ValorServico%", P->ValorServico);
  Trocar(link, "%Cnpj%", P->CNPJ);
  Trocar(link, "%CnpjComMascara%", foundation::MascararCNPJouCPF(P->CNPJ));
  Trocar(link, "%InscMunic%", P->InscMun);
  Trocar(link, "%xMunicipio%", MinusculasAscii(foundation::FiltrarLetrasEDigitos(P->xMunicipio)));
  Trocar(link, "%ID%", P->ID);

  // "%DataEmissao:<mask>%": the issue date through the mask the template gives.
  constexpr std::string_view kData = "%DataEmissao:";
  const auto inicio = link.find(kData);
  if (inicio != std::string::npos) {
    const auto fim = link.find('%', inicio + kData.size());
    if (fim != std::string::npos) {
      const std::string marcador = link.substr(inicio, fim - inicio + 1);
      const std::string mascara = link.substr(inicio + kData.size(), fim - inicio - kData.size());
      Trocar(link, marcador, foundation::DataParaTexto(DataEmissao, mascara));
    }
  }
  return link;
}

}  // namespace orvo::nfse
