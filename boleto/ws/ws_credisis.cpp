// boleto/ws/ws_credisis.cpp — the CrediSIS SOAP writer and reader.
#include "boleto/ws/ws_credisis.h"

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_xmlhtml.h"

namespace orvo::boleto {

namespace {

using dfe::TOrvoTipoCampo;

std::string ZerosAEsquerdaCortado(const std::string& texto, size_t largura) {
  if (texto.size() >= largura) return texto.substr(0, largura);
  return std::string(largura - texto.size(), '0') + texto;
}

// Modulo 11 with weights 2..9 from the right: 1 for remainder 0, 0 for remainder 1, else 11 - r.
std::string DigitoCredisis(const std::string& numero) {
  int soma = 0, peso = 2;
  for (auto it = numero.rbegin(); it != numero.rend(); ++it) {
    if (*it < '0' || *it > '9') continue;
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  int r = soma % 11;
  return std::to_string(r == 0 ? 1 : r == 1 ? 0 : 11 - r);
}

std::string SoDigitos(const std::string& texto) {
  std::string s;
  for (char c : texto)
    if (c >= '0' && c <= '9') s.push_back(c);
  return s;
}

int DiasEntre(rtl::TDateTime a, rtl::TDateTime b) {
  return static_cast<int>(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

}  // namespace

TEnderecoCredisis& EnderecoCredisis() {
  static TEnderecoCredisis endereco;
  return endereco;
}

std::string NossoNumeroCredisis(const std::string& AAgencia, const std::string& AConvenio,
                                const std::string& ANossoNumero) {
  return "097" + DigitoCredisis(ANossoNumero) + ZerosAEsquerdaCortado(AAgencia, 4) +
         ZerosAEsquerdaCortado(AConvenio, 6) + ZerosAEsquerdaCortado(ANossoNumero, 6);
}

TBoletoW_Credisis::TBoletoW_Credisis(TBoletoWS& ABoletoWS) : TBoletoWSSOAP(ABoletoWS) { Iniciar(); }

std::string TBoletoW_Credisis::DefinirAtributosEnvelope() {
  return "xmlns:soapenv=\"" + EnderecoCredisis().NamespaceEnvelope +
         "\" xmlns:urn=\"urn:CredisisBoletoInterface\" xmlns:urn1=\"urn:CredisisBoletoInterface-CredisisWebService\"";
}

void TBoletoW_Credisis::DefinirServicoEAction() {
  TOperacao operacao = FDFeSSL.Operacao;
  if (operacao != tpInclui)
    throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                 " nao Implementado para este Banco");
  FPURL->URLProducao = EnderecoCredisis().URLProducao;
  FPURL->SetPathURI("v2/ws?wsdl");
  FPServico = FPURL->URLProducao;
  FPSoapAction = "INCLUSAO";
}

void TBoletoW_Credisis::DefinirEnvelopeSoap() {
  const std::string& p = FPSoapVersion;
  std::string corpo = foundation::TirarPrologoXml(FPDadosMsg);
  TOrvoCedente& cedente = FBoleto.Cedente();
  FPEnvelopeSoap = "<" + p + ":Envelope " + FPSoapEnvelopeAtributtes + ">" + "  <" + p + ":Header>" +
                   "    <urn:Chave>" + "      <token>" + cedente.CedenteWS().ClientSecret + "</token>" +
                   "      <convenio>" + cedente.Convenio + "</convenio>" + "    </urn:Chave>" +
                   "  </soapenv:Header>" + "<" + p + ":Body>" + "  <urn1:gerarBoletos>" +
                   "     <layout>default</layout>" + corpo + "  </urn1:gerarBoletos>" + "</" + p + ":Body>" + "</" + p +
                   ":Envelope>";
  // The facade's own SOAP content type goes with the request.
  FPMimeType.clear();
}

void TBoletoW_Credisis::GerarDados() {
  if (FTitulo == nullptr) return;
  if (FDFeSSL.Operacao != tpInclui)
    throw EOrvoBoletoWSException("TOrvoTituloOperação " + OperacaoBoletoToTexto(FDFeSSL.Operacao) +
                                 " nao Implementado para este Banco");
  TOrvoTitulo& t = *FTitulo;
  TOrvoCedente& cedente = FBoleto.Cedente();
  dfe::TGerador& g = FGerador;
  g.wGrupo("boletos");
  g.wGrupo("boleto");
  TOrvoSacadoAvalista& avalista = t.Sacado().SacadoAvalista();
  if (!avalista.CNPJCPF.empty()) {
    g.wGrupo("avalista");
    g.wCampo(TOrvoTipoCampo::tcStr, "", "nome", 1, 40, 1, avalista.NomeAvalista);
    g.wCampoCNPJCPF("", "", SoDigitos(avalista.CNPJCPF));
    g.wGrupo("/avalista");
  }
  TOrvoSacado& sacado = t.Sacado();
  g.wGrupo("pagador");
  g.wCampo(TOrvoTipoCampo::tcStr, "", "nome", 1, 60, 1, sacado.NomeSacado);
  if (sacado.Pessoa == pJuridica) g.wCampo(TOrvoTipoCampo::tcStr, "", "nomeFantasia", 1, 60, 1, sacado.NomeSacado);
  g.wCampo(TOrvoTipoCampo::tcStr, "", "cpfCnpj", 1, 14, 1, sacado.CNPJCPF);
  g.wGrupo("endereco");
  g.wCampo(TOrvoTipoCampo::tcStr, "", "endereco", 1, 40, 1, sacado.Logradouro);
  g.wCampo(TOrvoTipoCampo::tcStr, "", "bairro", 1, 15, 1, sacado.Bairro);
  g.wCampo(TOrvoTipoCampo::tcStr, "", "cep", 8, 8, 1, sacado.CEP);
  g.wCampo(TOrvoTipoCampo::tcStr, "", "cidade", 1, 15, 1, sacado.Cidade);
  g.wCampo(TOrvoTipoCampo::tcStr, "", "uf", 2, 2, 1, sacado.UF);
  g.wCampo(TOrvoTipoCampo::tcStr, "", "numero", 2, 10, 1, sacado.Numero);
  g.wGrupo("/endereco");
  if (!sacado.Fone.empty()) {
    g.wGrupo("contatos");
    g.wGrupo("item");
    g.wCampo(TOrvoTipoCampo::tcStr, "", "contato", 2, 10, 1, sacado.Fone);
    g.wCampo(TOrvoTipoCampo::tcInt, "", "tipoContato", 1, 1, 1, 1);
    g.wGrupo("/item");
    g.wGrupo("/contatos");
  }
  g.wGrupo("/pagador");
  g.wCampo(TOrvoTipoCampo::tcStr, "", "documento", 11, 11, 1, t.NumeroDocumento);
  g.wCampo(TOrvoTipoCampo::tcDat, "", "dataEmissao", 10, 10, 1, t.DataDocumento);
  g.wCampo(TOrvoTipoCampo::tcDat, "", "dataVencimento", 10, 10, 1, t.Vencimento());
  g.wCampo(TOrvoTipoCampo::tcDat, "", "dataLimitePagamento", 10, 10, 1, t.DataLimitePagto);
  g.wCampo(TOrvoTipoCampo::tcDe2, "", "valor", 1, 15, 1, t.ValorDocumento().ToDouble());
  g.wCampo(TOrvoTipoCampo::tcStr, "", "nossonumero", 1, 30, 1,
           NossoNumeroCredisis(cedente.Agencia(), cedente.Convenio, t.NossoNumero()));
  g.wCampo(TOrvoTipoCampo::tcInt, "", "quantidadeParcelas", 1, 1, 1, t.Parcela);
  g.wCampo(TOrvoTipoCampo::tcInt, "", "intervaloParcela", 1, 1, 1, t.TotalParcelas);
  static const std::pair<const char*, const char*> kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"},
                                                                  {"RC", "17"},  {"AP", "20"},  {"ME", "21"},
                                                                  {"NF", "23"}};
  for (const auto& [especie, codigo] : kEspecies)
    if (t.EspecieDoc == especie) g.wCampo(TOrvoTipoCampo::tcStr, "", "codigoEspecie", 1, 15, 1, codigo);
  g.wGrupo("protesto");
  std::string tipoProtesto = t.CodigoNegativacao == cnProtestarCorrido ? "2"
                             : t.CodigoNegativacao == cnNegativarUteis ? "0"
                                                                       : "1";
  g.wCampo(TOrvoTipoCampo::tcStr, "", "tipo", 1, 1, 1, tipoProtesto);
  g.wCampo(TOrvoTipoCampo::tcInt, "", "dias", 1, 2, 1, t.DiasDeProtesto());
  g.wGrupo("/protesto");
  std::string instrucao;
  for (int i = 0; i < t.Mensagem().Count(); ++i) instrucao += (i ? "\n" : "") + t.Mensagem()[i];
  g.wCampo(TOrvoTipoCampo::tcStr, "", "instrucao", 1, 100, 1, instrucao);
  if (t.PercentualMulta > 0 && t.DataMulta > 0) {
    int tipo = t.CodigoMulta == cmValorFixo ? 1 : t.CodigoMulta == cmPercentual ? 2 : 3;
    g.wGrupo("multa");
    g.wCampo(TOrvoTipoCampo::tcDe2, "", "valor", 1, 15, 1, t.PercentualMulta);
    g.wGrupo("carencia");
    g.wCampo(TOrvoTipoCampo::tcInt, "", "dias", 1, 3, 1, t.DataMulta != t.Vencimento() ? DiasEntre(t.DataMulta, t.Vencimento()) : 0);
    g.wCampo(TOrvoTipoCampo::tcInt, "", "tipo", 1, 1, 1, tipo);
    g.wGrupo("/carencia");
    g.wCampo(TOrvoTipoCampo::tcInt, "", "tipo", 1, 1, 1, tipo);
    g.wGrupo("/multa");
  }
  if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0) {
    int tipo = (t.CodigoMoraJuros == cjValorDia || t.CodigoMoraJuros == cjValorMensal)   ? 1
               : (t.CodigoMoraJuros == cjTaxaMensal || t.CodigoMoraJuros == cjTaxaDiaria) ? 2
                                                                                         : 3;
    g.wGrupo("juros");
    g.wCampo(TOrvoTipoCampo::tcDe2, "", "valor", 1, 15, 1, t.ValorMoraJuros);
    g.wGrupo("carencia");
    g.wCampo(TOrvoTipoCampo::tcInt, "", "dias", 1, 3, 1,
             t.DataMoraJuros != t.Vencimento() ? DiasEntre(t.DataMoraJuros, t.Vencimento()) : 0);
    g.wCampo(TOrvoTipoCampo::tcInt, "", "tipo", 1, 1, 1, tipo);
    g.wGrupo("/carencia");
    g.wCampo(TOrvoTipoCampo::tcInt, "", "tipo", 1, 1, 1, tipo);
    g.wGrupo("/juros");
  }
  int tipoDesconto = t.CodigoDesconto == cdSemDesconto ? 3 : t.CodigoDesconto == cdValorFixo ? 2 : 1;
  const std::pair<rtl::Currency, rtl::TDateTime> descontos[] = {
      {t.ValorDesconto, t.DataDesconto}, {t.ValorDesconto2, t.DataDesconto2}, {t.ValorDesconto3, t.DataDesconto3}};
  for (int i = 0; i < 3; ++i) {
    if (descontos[i].first.ToDouble() <= 0) continue;
    std::string grupo = "desconto" + std::to_string(i + 1);
    g.wGrupo(grupo);
    g.wCampo(TOrvoTipoCampo::tcDe2, "", "valor", 1, 15, 1, descontos[i].first.ToDouble());
    g.wCampo(TOrvoTipoCampo::tcDat, "", "data", 10, 10, 1, descontos[i].second);
    g.wCampo(TOrvoTipoCampo::tcInt, "", "tipo", 1, 1, 1, tipoDesconto);
    g.wGrupo("/" + grupo);
  }
  g.wGrupo("/boleto");
  g.wGrupo("/boletos");
}

bool TRetornoEnvio_Credisis::RetornoEnvio(int AIndex) {
  std::string corpo = foundation::ConteudoDaTagXmlComPrefixo(FRetWS, "SOAP-ENV:Body");
  size_t i = corpo.find_first_not_of(" \t\r\n");
  size_t f = corpo.find_last_not_of(" \t\r\n");
  FRetWS = i == std::string::npos ? "" : corpo.substr(i, f - i + 1);
  return TRetornoEnvioSOAP::RetornoEnvio(AIndex);
}

bool TRetornoEnvio_Credisis::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  try {
    std::string texto = FLeitor.Arquivo;
    for (size_t p; (p = texto.find("ns1:")) != std::string::npos;) texto.erase(p, 4);
    FLeitor.Arquivo = texto;
    FLeitor.Grupo = texto;
    using dfe::TOrvoTipoCampo;
    if (!FLeitor.rExtrai(1, "gerarBoletosResponse").empty()) {
      ARetornoWS.DadosRet().ControleNegocial().OriRetorno = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "idWeb"));
      ARetornoWS.DadosRet().ControleNegocial().NSU = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "numeroSequencial"));
      ARetornoWS.DadosRet().IDBoleto().NossoNum = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "nossonumero"));
      ARetornoWS.DadosRet().IDBoleto().LinhaDig = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "linhaDigitavel"));
      ARetornoWS.DadosRet().IDBoleto().CodBarras = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "codigoBarras"));
      ARetornoWS.DadosRet().TituloRet().DataLimitePagto =
          rtl::VarToDateTime(FLeitor.rCampo(TOrvoTipoCampo::tcDat, "dataLimitePagamento"));
      ARetornoWS.CodRetorno = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "code"));
      ARetornoWS.DadosRet().Excecao = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "message"));
    } else if (FLeitor.Grupo = texto; !FLeitor.rExtrai(1, "buscarBoletosResponse").empty() &&
                                      !FLeitor.rExtrai(2, "item").empty()) {
      ARetornoWS.DadosRet().ControleNegocial().OriRetorno = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "idWeb"));
      ARetornoWS.DadosRet().TituloRet().Sacado().CNPJCPF = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "cpfCnpj"));
      ARetornoWS.DadosRet().IDBoleto().NossoNum = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "nossonumero"));
      ARetornoWS.DadosRet().TituloRet().NumeroDocumento = rtl::VarToStr(FLeitor.rCampo(TOrvoTipoCampo::tcStr, "documento"));
      ARetornoWS.DadosRet().TituloRet().Parcela = static_cast<int>(rtl::VarToInt64(FLeitor.rCampo(TOrvoTipoCampo::tcInt, "parcela")));
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

std::vector<std::string> TRetornoEnvio_Credisis::ElementosEsperados(TOperacao AOperacao) const {
  if (AOperacao == tpInclui) return {"nossonumero", "linhaDigitavel", "codigoBarras"};
  return {};
}

}  // namespace orvo::boleto
