// nfse/providers/issbarueri/nfse_r_issbarueri.cpp — Barueri's returned file and NFS-e XML into
// the note.
#include "nfse/providers/issbarueri/nfse_r_issbarueri.h"

#include "dfe/xml/campos_da_leitura.h"
#include "nfse/providers/issbarueri/nfse_issbarueri_codigos.h"

#include <charconv>
#include <string>
#include <stdexcept>

#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// The field at (APosicao, ALargura) of a line, trimmed; empty past the end of the line.
std::string CampoBarueri(std::string_view ALinha, int APosicao, int ALargura) {
  return rtl::Trim(rtl::Utf8Copy(ALinha, APosicao, ALargura));
}

// A number written with digits only (a sign and a decimal point allowed); false otherwise.
bool NumeroBarueri(const std::string& ATexto, double& AValor) {
  if (ATexto.empty()) return false;
  const char* fim = ATexto.data() + ATexto.size();
  const auto [ptr, ec] = std::from_chars(ATexto.data(), fim, AValor);
  return ec == std::errc() && ptr == fim;
}

// A number field of a record: `padrao` when blank; a text that is no number stops the reading
// naming the record and the field, never a 0 in its place.
double NumeroDoRegistroBarueri(std::string_view ALinha, int APosicao, int ALargura, const char* ARegistro,
                               const char* ANome, double padrao) {
  const std::string texto = CampoBarueri(ALinha, APosicao, ALargura);
  if (texto.empty()) return padrao;
  double v = 0;
  if (!NumeroBarueri(texto, v)) throw EOrvoNFSeCampoInvalido(dfe::MensagemDeCampoInvalido(ARegistro, ANome, texto));
  return v;
}

// An amount of the returned file, in cents: blank is 0.
double CentavosLidosBarueri(std::string_view ALinha, int APosicao, int ALargura, const char* ARegistro,
                            const char* ANome) {
  return NumeroDoRegistroBarueri(ALinha, APosicao, ALargura, ARegistro, ANome, 0) / 100;
}

// A record whose line ends before its last fixed field: the file was cut, and what is missing
// would read as empty or 0.
void ExigirRegistroInteiroBarueri(std::string_view ALinha, int ALinhaNumero, char ATipo, int APosicoes) {
  const int tamanho = rtl::Utf8Length(ALinha);
  if (tamanho < APosicoes)
    throw EOrvoNFSeException("Arquivo de retorno cortado na linha " + std::to_string(ALinhaNumero) + ": registro " +
                             std::string(1, ATipo) + " com " + std::to_string(tamanho) + " de " +
                             std::to_string(APosicoes) + " posições");
}

}  // namespace

rtl::TDateTime DataDoRetornoBarueri(const std::string& AData, const std::string& AHora) {
  const auto digitos = [](const std::string& s, size_t n) {
    return s.size() == n && s.find_first_not_of("0123456789") == std::string::npos;
  };
  const auto parte = [](const std::string& s, size_t i, size_t n) { return static_cast<uint16_t>(std::stoi(s.substr(i, n))); };
  rtl::TDateTime d = 0, t = 0;
  if (!digitos(AData, 8) || !rtl::TryEncodeDate(parte(AData, 0, 4), parte(AData, 4, 2), parte(AData, 6, 2), d)) return 0;
  if (digitos(AHora, 6) && rtl::TryEncodeTime(parte(AHora, 0, 2), parte(AHora, 2, 2), parte(AHora, 4, 2), 0, t)) d += t;
  return d;
}

rtl::TDateTime DataDoRegistroBarueri(const std::string& AData, const std::string& AHora, const char* ANomeData,
                                     const char* ANomeHora) {
  if (AData.empty()) {
    if (!AHora.empty()) throw EOrvoNFSeCampoInvalido(dfe::MensagemDeCampoInvalido("Registro 2", ANomeData, AData));
    return 0;
  }
  const rtl::TDateTime data = DataDoRetornoBarueri(AData);
  if (data == 0) throw EOrvoNFSeCampoInvalido(dfe::MensagemDeCampoInvalido("Registro 2", ANomeData, AData));
  if (AHora.empty()) return data;
  const rtl::TDateTime comHora = DataDoRetornoBarueri(AData, AHora);
  if (comHora == data && AHora != "000000")
    throw EOrvoNFSeCampoInvalido(dfe::MensagemDeCampoInvalido("Registro 2", ANomeHora, AHora));
  return comHora;
}

bool TNFSeR_ISSBarueri::EhRetornoXml(std::string_view ATexto) {
  return ATexto.find("<ConsultarNfeServPrestadoResposta") != std::string_view::npos ||
         ATexto.find("<CompNfe>") != std::string_view::npos || ATexto.find("<CompNfe ") != std::string_view::npos;
}

TnfseSituacaoTributaria TNFSeR_ISSBarueri::StrToIssRetido(bool& ok, std::string_view ACodigo) {
  ok = ACodigo == "S" || ACodigo == "N";
  return ACodigo == "S" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
}

TStatusNFSe TNFSeR_ISSBarueri::StrToSituacaoNfse(bool& ok, std::string_view ACodigo) {
  ok = ACodigo == "E" || ACodigo == "C";
  return ACodigo == "C" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
}

bool TNFSeR_ISSBarueri::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo XML não carregado.");
  CarregarIniParamsTab(true);
  NFSe->Clear();
  tpXML = TtpXML::txmlNFSe;
  NFSe->tpXML = tpXML;

  if (EhRetornoXml(Arquivo)) {
    Arquivo = NormatizarXml(Arquivo);
    AnalisarArquivo();
    TNode raiz = Document().Root();
    if (!raiz) throw std::runtime_error("Arquivo XML vazio.");
    if (TNode lista = Filho(raiz, "ListaNfeServPrestado"))
      LerXmlNfse(Filho(Filho(Filho(lista, "CompNfeServPrestado"), "NfeServPrestado"), "InfNfeServPrestado"));
    else
      LerXmlNfse(Filho(Filho(raiz, "Nfe"), "InfNFe"));
  } else {
    rtl::TStringList linhas;
    linhas.SetText(rtl::InputToUtf8(Arquivo));
    for (int i = 0; i < linhas.Count(); ++i) {
      const std::string& linha = linhas[i];
      if (linha.empty()) continue;
      switch (linha[0]) {
        case '1': {
          const std::string texto = rtl::Trim(linha);
          const size_t pmb002 = texto.find("PMB002");
          NFSe->IdentificacaoRps.Numero =
              pmb002 == std::string::npos
                  ? texto
                  : rtl::Trim(foundation::SubstituirTextoRapido(texto.substr(pmb002), "PMB002", ""));
          NFSe->Prestador.IdentificacaoPrestador.InscricaoMunicipal = CampoBarueri(linha, 2, 7);
          break;
        }
        // Each record up to its last fixed field (record 2's description may end early).
        case '2': ExigirRegistroInteiroBarueri(linha, i + 1, '2', 628); LerRegistroTipo2(linha); break;
        case '3': ExigirRegistroInteiroBarueri(linha, i + 1, '3', 95); LerRegistroTipo3(linha); break;
        case '4': ExigirRegistroInteiroBarueri(linha, i + 1, '4', 18); LerRegistroTipo4(linha); break;
        default: break;
      }
    }
  }
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return true;
}

void TNFSeR_ISSBarueri::LerRegistroTipo2(std::string_view ALinha) {
  TNFSe& n = *NFSe;
  const auto campo = [&](int APos, int ALarg) { return CampoBarueri(ALinha, APos, ALarg); };
  n.Numero = campo(7, 6);
  n.DataEmissao = DataDoRegistroBarueri(campo(13, 8), campo(21, 6), "DataEmissao", "HoraEmissao");
  n.CodigoVerificacao = campo(27, 24);
  n.IdentificacaoRps.Serie = campo(51, 4);
  n.IdentificacaoRps.Numero = campo(55, 10);
  const std::string tributacao = campo(65, 1);
  n.TipoTributacaoRPS = StrParaTipoTributacaoRPSBarueri(tributacao);
  if (!tributacao.empty() && TipoTributacaoRPSBarueriParaStr(n.TipoTributacaoRPS) != tributacao)
    throw EOrvoNFSeCampoInvalido(dfe::MensagemDeCampoInvalido("Registro 2", "TipoTributacao", tributacao));
  // The letters of the line: a letter outside its list stops the reading naming it.
  const auto letra = [&](int APos, const char* ANome, auto AConverter) {
    const std::string texto = campo(APos, 1);
    bool ok = false;
    const auto valor = AConverter(ok, texto);
    if (!ok && !texto.empty()) throw EOrvoNFSeCampoInvalido(dfe::MensagemDeCampoInvalido("Registro 2", ANome, texto));
    return valor;
  };
  n.Servico.Valores.IssRetido = letra(66, "IssRetido", StrToIssRetido);
  n.SituacaoNfse = letra(67, "SituacaoNfse", StrToSituacaoNfse);
  const std::string cancelamento = campo(68, 8);
  if (!cancelamento.empty()) {
    n.NfseCancelamento.Sucesso = true;
    n.NfseCancelamento.DataHora = DataDoRegistroBarueri(cancelamento, "", "DataCancelamento", "");
  }
  TEndereco& e = n.Tomador.Endereco;
  n.Tomador.IdentificacaoTomador.CpfCnpj = campo(94, 14);
  n.Tomador.RazaoSocial = campo(108, 100);
  e.Endereco = campo(208, 100);
  e.Numero = campo(308, 9);
  e.Complemento = campo(317, 20);
  e.Bairro = campo(337, 40);
  e.xMunicipio = campo(377, 40);
  e.UF = campo(417, 2);
  e.CEP = campo(419, 8);
  e.xPais = campo(427, 50);
  n.Tomador.Contato.Email = campo(477, 152);
  n.Servico.Discriminacao = foundation::SubstituirTextoRapido(campo(629, 1000), "|", "\r\n");
}

void TNFSeR_ISSBarueri::LerRegistroTipo3(std::string_view ALinha) {
  TDadosServico& s = NFSe->Servico;
  TItemServicoCollectionItem* item = s.ItemServico.New();
  item->Quantidade = NumeroDoRegistroBarueri(ALinha, 2, 6, "Registro 3", "Quantidade", 1);
  const std::string descricao = CampoBarueri(ALinha, 8, 60);
  item->Descricao = FQuebradeLinha.empty() ? descricao : foundation::SubstituirTextoRapido(descricao, FQuebradeLinha, "\r\n");
  s.Descricao = descricao;
  item->CodServ = CampoBarueri(ALinha, 68, 9);
  s.CodigoMunicipio = item->CodServ;
  item->ValorUnitario = CentavosLidosBarueri(ALinha, 77, 15, "Registro 3", "ValorUnitario");
  item->Aliquota = CentavosLidosBarueri(ALinha, 92, 4, "Registro 3", "Aliquota");
  s.Valores.Aliquota = item->Aliquota;
  item->ValorTotal = item->Quantidade * item->ValorUnitario;
  // A withheld ISS is the rate applied to each service line, summed over the lines.
  if (s.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao) {
    item->ValorISS = item->ValorTotal * item->Aliquota / 100;
    s.Valores.ValorIssRetido = 0;
    for (int i = 0; i < s.ItemServico.Count(); ++i) s.Valores.ValorIssRetido += s.ItemServico[i]->ValorISS;
  }
}

void TNFSeR_ISSBarueri::LerRegistroTipo4(std::string_view ALinha) {
  TDadosServico& s = NFSe->Servico;
  TValores& v = s.Valores;
  const std::string codigo = CampoBarueri(ALinha, 2, 2);
  const double valor = CentavosLidosBarueri(ALinha, 4, 15, "Registro 4", "Valor");
  // Before any service line there is no item: the value goes to the note only.
  TItemServicoCollectionItem* item = s.ItemServico.Count() > 0 ? s.ItemServico[0] : nullptr;
  if (codigo == "01") {
    v.ValorIr = valor;
    if (item) item->ValorIRRF = valor;
  } else if (codigo == "02") {
    v.ValorPis = valor;
    if (item) item->ValorPIS = valor;
  } else if (codigo == "03") {
    v.ValorCofins = valor;
    if (item) item->ValorCOFINS = valor;
  } else if (codigo == "04") {
    v.ValorCsll = valor;
    if (item) item->ValorCSLL = valor;
  } else if (item) {
    item->ValorTotal = valor;
  }
}

bool TNFSeR_ISSBarueri::LerXmlNfse(TNode ANode) {
  if (!ANode) return true;
  TNFSe& n = *NFSe;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  n.Numero = Texto(ANode, "NumeroNfe");
  n.SeriePrestacao = Texto(ANode, "SerieNfe");
  n.CodigoVerificacao = Texto(ANode, "CodigoVerificacao");
  n.DataEmissao = DataHora(ANode, "DataEmissao");
  ExtrairPrestadorServico(Filho(ANode, "PrestadorServico"));
  TNode declaracao = Filho(Filho(ANode, "DeclaracaoServicoPrestado"), "InfDeclaracaoServicoPrestado");
  if (!declaracao) declaracao = Filho(Filho(ANode, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico");
  ExtrairDeclaracaoServicoPrestado(declaracao);
  ExtrairValoresNfe(Filho(ANode, "ValoresNfe"));
  ExtrairCancelamentoNFe(Filho(ANode, "CancelamentoNFe"));
  LerCampoLink();
  return true;
}

void TNFSeR_ISSBarueri::ExtrairPrestadorServico(TNode ANode) {
  if (!ANode) return;
  TDadosPrestador& p = NFSe->Prestador;
  p.RazaoSocial = Texto(ANode, "RazaoSocial");
  if (TNode id = Filho(ANode, "IdentificacaoPrestador")) {
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    if (TNode doc = Filho(id, "CpfCnpj")) p.IdentificacaoPrestador.SetCnpj(Texto(doc, "Cnpj"));
  }
  if (TNode e = Filho(ANode, "Endereco")) {
    p.Endereco.Endereco = Texto(e, "Endereco");
    p.Endereco.Numero = Texto(e, "NumeroEndereco");
    p.Endereco.Bairro = Texto(e, "Bairro");
    p.Endereco.CEP = Texto(e, "Cep");
    p.Endereco.UF = Texto(e, "Uf");
    p.Endereco.xMunicipio = Texto(e, "Cidade");
  }
}

void TNFSeR_ISSBarueri::ExtrairDeclaracaoServicoPrestado(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  n.Competencia = DataHora(ANode, "Competencia");
  if (TNode rps = Filho(ANode, "Rps")) {
    n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    n.DataEmissaoRps = DataHora(rps, "DataEmissao");
    TNode id = Filho(rps, "IdentificacaoRps");
    n.IdentificacaoRps.Numero = rtl::Trim(Texto(id, "Numero"));
    n.IdentificacaoRps.Serie = rtl::Trim(Texto(id, "Serie"));
  }
  TNode servico = Filho(ANode, "ServicoPrestado");
  ExtrairServicoPrestado(servico ? servico : Filho(ANode, "Servico"));
  ExtrairTomadorServico(Filho(ANode, "TomadorServico"));
  n.RegimeEspecialTributacao =
      LerCodigoDoProvedor(ANode, "RegimeEspecialTributacao", &IOrvoNFSeXProvider::StrToRegimeEspecialTributacao);
}

void TNFSeR_ISSBarueri::ExtrairServicoPrestado(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  s.CodigoMunicipio = Texto(ANode, "CodigoServico");
  s.Descricao = TextoComQuebras(ANode, "DescricaoServico");
  s.Discriminacao = TextoComQuebras(ANode, "Discriminacao");
  n.InformacoesComplementares = Texto(ANode, "ObservacaoLocalTributado");
  // The code as the number it is ("01" is "1"); no code reads as the code "0".
  const std::string retido = std::to_string(Inteiro(ANode, "IssRetido"));
  s.Valores.IssRetido = LerCodigo(ANode, "IssRetido", [&](bool& ok, const std::string&) {
    return Owner().StrToSituacaoTributaria(ok, retido);
  });
  TNode valores = Filho(ANode, "ValoresServicoPrestado");
  ExtrairValoresServicoPrestado(valores ? valores : ANode);
  ExtrairFatura(Filho(ANode, "Fatura"));
}

void TNFSeR_ISSBarueri::ExtrairValoresServicoPrestado(TNode ANode) {
  TValores& v = NFSe->Servico.Valores;
  v.ValorIss = Decimal(ANode, "ValorIss");
  v.Aliquota = Decimal(ANode, "Aliquota");
  v.ValorServicos = Decimal(ANode, "ValorServicos");
  v.ValorPis = Decimal(ANode, "ValorPis");
  v.ValorCofins = Decimal(ANode, "ValorCofins");
  v.ValorIr = Decimal(ANode, "ValorIr");
  v.ValorCsll = Decimal(ANode, "ValorCsll");
  v.ValorTotalTributos = Decimal(ANode, "ValTotTributos");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

void TNFSeR_ISSBarueri::ExtrairFatura(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  n.FormaPagamento = Inteiro(ANode, "FormaPagamentoFatura");
  TParcelasCollectionItem* parcela = n.CondicaoPagamento.Parcelas.New();
  parcela->Parcela = Texto(ANode, "NumeroFatura");
  parcela->Valor = Decimal(ANode, "ValorFatura");
}

void TNFSeR_ISSBarueri::ExtrairTomadorServico(TNode ANode) {
  if (!ANode) return;
  TDadosTomador& t = NFSe->Tomador;
  t.RazaoSocial = Texto(ANode, "RazaoSocial");
  if (TNode id = Filho(ANode, "IdentificacaoTomador")) {
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    if (TNode doc = Filho(id, "CpfCnpj")) {
      const std::string cnpj = Texto(doc, "Cnpj");
      t.IdentificacaoTomador.CpfCnpj = cnpj.empty() ? Texto(doc, "Cpf") : cnpj;
    }
  }
  if (TNode c = Filho(ANode, "Contato")) t.Contato.Email = Texto(c, "Email");
  if (TNode e = Filho(ANode, "Endereco")) {
    t.Endereco.Endereco = Texto(e, "Endereco");
    t.Endereco.Numero = Texto(e, "NumeroEndereco");
    t.Endereco.Complemento = Texto(e, "ComplementoEndereco");
    t.Endereco.Bairro = Texto(e, "Bairro");
    t.Endereco.CEP = Texto(e, "Cep");
    t.Endereco.UF = Texto(e, "Uf");
    t.Endereco.xMunicipio = Texto(e, "Cidade");
  }
}

void TNFSeR_ISSBarueri::ExtrairValoresNfe(TNode ANode) {
  TValores& v = NFSe->Servico.Valores;
  if (ANode) {
    v.BaseCalculo = Decimal(ANode, "BaseCalculo");
    v.Aliquota = Decimal(ANode, "Aliquota");
    v.ValorIss = Decimal(ANode, "ValorIss");
    v.ValorLiquidoNfse = Decimal(ANode, "ValorLiquidoNfe");
  }
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_ISSBarueri::ExtrairCancelamentoNFe(TNode ANode) {
  if (!ANode) return;
  TNFSe& n = *NFSe;
  n.NfseCancelamento.Sucesso = false;
  if (!Texto(ANode, "DataCancelamento").empty()) {
    n.NfseCancelamento.Sucesso = true;
    n.NfseCancelamento.DataHora = DataHora(ANode, "DataCancelamento");
    n.MotivoCancelamento = Texto(ANode, "MotivoCancelamento");
    n.SituacaoNfse = TStatusNFSe::snCancelado;
  }
}

}  // namespace orvo::nfse
