// dfe/dfe.cpp
#include "dfe/dfe.h"

#include <algorithm>
#include <filesystem>

#include "dfe/dfe_integrador.h"
#include "dfe/exceptions.h"
#include "foundation/net/mail.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

std::string versao_com_ponto(double v) { return foundation::FloatParaTextoComSeparador(v, U'.', "0.00"); }

std::string maiusculo(const std::string& s) { return rtl::Utf8UpperCase(s); }

}  // namespace

TOrvoDFe::TOrvoDFe(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner), FSSL(std::make_unique<TDFeSSL>()) {
  FSSL->OnGerarLog = [this](const std::string& linha) {
    bool tratado = false;
    FazerLog(linha, tratado);
  };
}

TOrvoDFe::~TOrvoDFe() { AvisarRemocao(); }

void TOrvoDFe::IniciarConfiguracoes() {
  if (FConfiguracoes || FIniciandoConfiguracoes) return;
  FIniciandoConfiguracoes = true;
  struct Fim {
    bool& flag;
    ~Fim() { flag = false; }
  } fim{FIniciandoConfiguracoes};
  FConfiguracoes = CriarConfiguracoes();
  FConfiguracoes->Name = "Configuracoes";
  // The facade takes the configuration's settings now, and every change later.
  const TCertificadosConf& cert = FConfiguracoes->Certificados();
  const TWebServicesConf& ws = FConfiguracoes->WebServices();
  const TGeralConf& geral = FConfiguracoes->Geral();
  FSSL->SetURLPFX(cert.URLPFX());
  FSSL->SetArquivoPFX(cert.ArquivoPFX());
  FSSL->SetDadosPFX(cert.DadosPFX());
  FSSL->NameSpaceURI = GetNameSpaceURI();
  FSSL->SetNumeroSerie(cert.NumeroSerie());
  FSSL->SetSenha(cert.Senha());
  FSSL->ProxyHost = ws.ProxyHost();
  FSSL->ProxyPass = ws.ProxyPass();
  FSSL->ProxyPort = ws.ProxyPort();
  FSSL->ProxyUser = ws.ProxyUser();
  FSSL->TimeOut = ws.TimeOut();
  FSSL->TimeOutPorThread = ws.TimeOutPorThread();
  FSSL->SSLType = ws.SSLType();
  FSSL->VerificarServidor = ws.VerificarServidor();
  FSSL->ArquivoCA = ws.ArquivoCA();
  FSSL->SetSSLCryptLib(geral.SSLCryptLib());
  FSSL->SetSSLHttpLib(geral.SSLHttpLib());
  FSSL->SetSSLXmlSignLib(geral.SSLXmlSignLib());
}

TDFeSSL& TOrvoDFe::SSL() {
  IniciarConfiguracoes();
  return *FSSL;
}

TConfiguracoes& TOrvoDFe::Configuracoes() {
  IniciarConfiguracoes();
  return *FConfiguracoes;
}

std::unique_ptr<TConfiguracoes> TOrvoDFe::CriarConfiguracoes() { return std::make_unique<TConfiguracoes>(this); }

void TOrvoDFe::Notification(const foundation::TOrvoComponent* AComponent) {
  if (!AComponent) return;
  if (AComponent == static_cast<const foundation::TOrvoComponent*>(FMAIL))
    FMAIL = nullptr;
  else if (AComponent == static_cast<const foundation::TOrvoComponent*>(FIntegrador))
    FIntegrador = nullptr;
}

void TOrvoDFe::SetMAIL(foundation::TOrvoMail* AValue) {
  if (AValue == FMAIL) return;
  if (FMAIL) RemoveFreeNotification(FMAIL);
  FMAIL = AValue;
  if (FMAIL) FreeNotification(FMAIL);
}

void TOrvoDFe::SetIntegrador(TOrvoIntegrador* AValue) {
  if (AValue == FIntegrador) return;
  if (FIntegrador) RemoveFreeNotification(FIntegrador);
  FIntegrador = AValue;
  if (FIntegrador) FreeNotification(FIntegrador);
}

// ---- Log and errors ----------------------------------------------------------------------------

void TOrvoDFe::FazerLog(const std::string& Msg, bool& Tratado) {
  Tratado = false;
  if (!Msg.empty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

void TOrvoDFe::GerarException(const std::string& Msg, const std::exception* E) {
  std::string mensagem = Msg;
  if (E) mensagem = Msg.empty() ? std::string(E->what()) : Msg + "\r\n" + E->what();
  bool tratado = false;
  FazerLog("ERRO: " + mensagem, tratado);
  if (!tratado) throw EOrvoDFeException(mensagem);
}

// ---- Saving ------------------------------------------------------------------------------------

bool TOrvoDFe::Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath,
                      bool ConteudoEhUTF8) {
  try {
    std::string pasta, nome, extensao;
    foundation::SepararCaminhoDoArquivo(NomeArquivo, pasta, nome, extensao);
    if ((nome + extensao).empty()) throw EOrvoDFeException("Nome de arquivo não informado");
    if (pasta.empty()) pasta = aPath;
    if (pasta.empty()) pasta = Configuracoes().Arquivos().PathSalvar();
    pasta = foundation::PastaComBarra(pasta);

    std::string conteudo = ConteudoXML;
    for (size_t p; (p = conteudo.find("<-><->")) != std::string::npos;) conteudo.erase(p, 6);
    if (ConteudoEhUTF8 && !foundation::XmlDeclaraUtf8(conteudo))
      conteudo = std::string(foundation::kDeclaracaoXmlUtf8) + conteudo;
    else
      conteudo = foundation::GarantirXmlUtf8(conteudo);

    foundation::SobrescreverArquivo(DestinoDoDocumento(pasta + nome + extensao, conteudo), conteudo, true);
    return true;
  } catch (const EOrvoDFeException& e) {
    bool tratado = false;
    FazerLog(std::string("ERRO: ") + e.what(), tratado);
    if (!tratado) throw;
  } catch (const std::exception& e) {
    GerarException("Erro ao salvar.", &e);
  }
  return false;
}

std::string ChaveDoDocumento(std::string_view ConteudoXML) {
  // The document element's Id: its kind's prefix, then the 44 digits of its key (the
  // protocol's and the events' Ids begin with "ID" and are not a document's).
  for (const std::string_view prefixo : {"Id=\"NFe", "Id=\"CTe", "Id=\"MDFe"}) {
    for (size_t achado = ConteudoXML.find(prefixo); achado != std::string_view::npos;
         achado = ConteudoXML.find(prefixo, achado + 1)) {
      const std::string_view chave = ConteudoXML.substr(achado + prefixo.size(), 45);
      if (chave.size() == 45 && chave[44] == '"' &&
          std::all_of(chave.begin(), chave.begin() + 44, [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(chave.substr(0, 44));
    }
  }
  return "";
}

bool DocumentoDecidido(std::string_view ConteudoXML) {
  if (ChaveDoDocumento(ConteudoXML).empty()) return false;
  for (size_t inicio = ConteudoXML.find("<infProt"); inicio != std::string_view::npos;
       inicio = ConteudoXML.find("<infProt", inicio + 1)) {
    const size_t fim = ConteudoXML.find("</infProt>", inicio);
    const std::string_view protocolo = ConteudoXML.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio);
    const size_t abre = protocolo.find("<cStat>");
    if (abre == std::string_view::npos) continue;
    const size_t valor = abre + 7;
    const size_t fecha = protocolo.find("</cStat>", valor);
    if (fecha == std::string_view::npos) continue;
    int32_t situacao = 0;
    if (!rtl::TryStrToInt(protocolo.substr(valor, fecha - valor), situacao)) continue;
    switch (situacao) {
      case 100: case 150:                        // authorised
      case 101: case 135: case 151: case 155:    // cancelled
      case 110: case 301: case 302: case 303:    // denied
        return true;
      default: break;
    }
  }
  return false;
}

std::string DestinoDoDocumento(const std::string& Caminho, std::string_view ConteudoXML) {
  if (DocumentoDecidido(ConteudoXML)) return Caminho;
  const std::string chave = ChaveDoDocumento(ConteudoXML);
  // The file holds the decided record of this document (or of a document, when the text
  // names none): the text may not take its place.
  const auto guardado = [&chave](const std::string& arquivo) {
    std::error_code erro;
    if (!std::filesystem::is_regular_file(arquivo, erro)) return false;
    const std::string conteudo = foundation::LerArquivoInteiro(arquivo);
    return DocumentoDecidido(conteudo) && (chave.empty() || ChaveDoDocumento(conteudo) == chave);
  };
  if (!guardado(Caminho)) return Caminho;
  std::string pasta, nome, extensao;
  foundation::SepararCaminhoDoArquivo(Caminho, pasta, nome, extensao);
  for (int n = 1;; ++n) {
    const std::string outro = pasta + nome + "-tentativa" + (n == 1 ? std::string() : std::to_string(n)) + extensao;
    if (!guardado(outro)) return outro;
  }
}

// ---- E-mail --------------------------------------------------------------------------------------

void TOrvoDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                           const rtl::TStringList* sCC, const rtl::TStringList* Anexos, const std::string* StreamNFe,
                           const std::string& NomeArq, const rtl::TStringList* sReplyTo,
                           const rtl::TStringList* sBCC) {
  if (!FMAIL) throw EOrvoDFeException("Componente OrvoMail não associado");
  foundation::TOrvoMail& mail = *FMAIL;
  mail.Clear();
  mail.AddAddress(sPara);
  mail.Subject = sAssunto;
  if (sMensagem) {
    mail.Body().Assign(*sMensagem);
    mail.AltBody().SetText(foundation::TextoSemTags(sMensagem->Text()));
  }
  mail.ClearAttachments();
  if (StreamNFe) mail.AddAttachment(StreamNFe, NomeArq, foundation::adAttachment);
  if (Anexos)
    for (const std::string& arquivo : *Anexos) mail.AddAttachment(arquivo);
  if (sCC)
    for (const std::string& endereco : *sCC) mail.AddCC(endereco);
  if (sBCC)
    for (const std::string& endereco : *sBCC) mail.AddBCC(endereco);
  if (sReplyTo)
    for (const std::string& endereco : *sReplyTo) mail.AddReplyTo(endereco);
  mail.Send();
}

// ---- Service lists ---------------------------------------------------------------------------------

void TOrvoDFe::CarregarIniParams(bool SomenteSeNaoCarregado) {
  if (SomenteSeNaoCarregado && FIniParamsCarregado) return;
  TWebServicesConf& ws = Configuracoes().WebServices();
  if (ws.Params.Count() == 0) ws.LerParams();
  FIniParams.SetStrings(ws.Params);
  FIniParamsCarregado = true;
}

void TOrvoDFe::LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico,
                                       double& Versao, std::string& URL) {
  URL.clear();
  CarregarIniParams(true);
  if (!FIniParams.SectionExists(NomeSessao)) return;
  const std::string prefixo = maiusculo(NomeServico + "_");
  std::string chave = prefixo + versao_com_ponto(Versao);
  double encontrada = FIniParams.ReadString(NomeSessao, chave, "").empty() ? 0 : Versao;
  if (encontrada == 0) {
    rtl::TStringList chaves;
    FIniParams.ReadSection(NomeSessao, chaves);
    for (const std::string& k : chaves) {
      std::string km = maiusculo(k);
      if (km.rfind(prefixo, 0) != 0) continue;
      double v = foundation::TextoParaFloatOuPadrao(km.substr(prefixo.size()), 0);
      if (v > encontrada && v <= Versao) {
        encontrada = v;
        chave = km;
      }
    }
  }
  Versao = encontrada;
  URL = FIniParams.ReadString(NomeSessao, Versao > 0 ? chave : NomeServico, "");
}

void TOrvoDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                  TOrvoTipoAmbiente TipoAmbiente, const std::string& NomeServico, double& Versao,
                                  std::string& URL, std::string& Servico, std::string& SoapAction) {
  if (ModeloDFe.empty()) throw EOrvoDFeException("ModeloDFe não pode ser vazio");
  if (UF.empty()) throw EOrvoDFeException("UF não pode ser vazia");
  CarregarIniParams(true);
  // The list the addresses were looked for in: the service-list file read, else the built-in one.
  const TWebServicesConf& ws = Configuracoes().WebServices();
  const std::string recurso = "\"" + (ws.ArquivoParams.empty() ? ws.ResourceName : ws.ArquivoParams) + "\"";
  std::string sessao = ModeloDFe + "_" + UF + "_" + (TipoAmbiente == TOrvoTipoAmbiente::taHomologacao ? "H" : "P");
  double v = Versao;
  // Endpoint, namespace and action of the service in one section; each look-up that finds its
  // section leaves in v the version it found.
  auto ler_secao = [&] {
    LerServicoChaveDeParams(sessao, NomeServico, v, URL);
    Servico.clear();
    SoapAction.clear();
    std::string secao_wsdl = FIniParams.ReadString(sessao, "WSDL", "");
    if (!secao_wsdl.empty() && FIniParams.SectionExists(secao_wsdl))
      LerServicoChaveDeParams(secao_wsdl, NomeServico, v, Servico);
    std::string secao_soap = FIniParams.ReadString(sessao, "SoapAction", "");
    if (!secao_soap.empty() && FIniParams.SectionExists(secao_soap))
      LerServicoChaveDeParams(secao_soap, NomeServico, v, SoapAction);
  };
  ler_secao();
  std::string visitadas;
  while (URL.empty()) {
    if (visitadas.find(sessao) != std::string::npos)
      throw EOrvoDFeException("Redirecionamento circular detectado: Sessão \"" + sessao + "\" no arquivo " +
                              recurso);
    visitadas += ";" + sessao;
    if (!FIniParams.SectionExists(sessao))
      throw EOrvoDFeException("Sessão \"" + sessao + "\", não encontrada no arquivo " + recurso);
    std::string usar = FIniParams.ReadString(sessao, "Usar", "");
    if (usar.empty())
      throw EOrvoDFeException("URL para o serviço \"" + NomeServico + "\" não encontrada na sessão \"" + sessao +
                              "\" no arquivo " + recurso);
    sessao = usar;
    v = Versao;
    ler_secao();
  }
  std::string schema = SchemaDoServico(NomeServico);
  if (!schema.empty()) {
    double vs = Versao;
    std::string arquivo;
    LocalizarSchema(schema, vs, arquivo);
    if (vs > 0) v = vs;
  }
  if (v > 0) Versao = v;
}

void TOrvoDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                  TOrvoTipoAmbiente TipoAmbiente, const std::string& NomeServico, double& Versao,
                                  std::string& URL) {
  std::string servico, acao;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, acao);
}

double TOrvoDFe::LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                   TOrvoTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                   double VersaoBase) {
  double versao = VersaoBase;
  std::string url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
  return versao;
}

std::string TOrvoDFe::LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                     TOrvoTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                     double VersaoBase) {
  double versao = VersaoBase;
  std::string url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
  return url;
}

// ---- Schemas ---------------------------------------------------------------------------------------

std::string TOrvoDFe::SchemaDoServico(const std::string&) { return ""; }

std::string TOrvoDFe::VersaoDoNomeSchema(const std::string& NomeSchema) {
  size_t p = NomeSchema.find(FSeparadorVersao);
  if (p == std::string::npos) return "";
  std::string resto = NomeSchema.substr(p + FSeparadorVersao.size());
  size_t fim = resto.find(".xsd");
  return fim == std::string::npos ? resto : resto.substr(0, fim);
}

std::string TOrvoDFe::VersaoSchemaParaTexto(double Versao) { return Versao <= 0 ? "" : versao_com_ponto(Versao); }

double TOrvoDFe::TextoParaVersaoSchema(const std::string& Versao) {
  return foundation::TextoParaFloatOuPadrao(Versao, 0);
}

void TOrvoDFe::LocalizarSchema(const std::string& NomeSchema, double& Versao, std::string& Arquivo) {
  if (NomeSchema.empty()) return;
  Arquivo.clear();
  const std::string pasta = Configuracoes().Arquivos().PathSchemas();
  if (pasta != FPathDosSchemas) {
    FListaDeSchemas.Clear();
    FPathDosSchemas = pasta;
  }
  if (FListaDeSchemas.Count() == 0) {
    foundation::ListarArquivosDaMascara(pasta + "*.xsd", FListaDeSchemas, false);
    FListaDeSchemas.Sort();
    if (FListaDeSchemas.Count() == 0)
      throw EOrvoDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
  }
  const std::string desejado =
      Versao == 0 ? NomeSchema + ".xsd" : NomeSchema + FSeparadorVersao + VersaoSchemaParaTexto(Versao) + ".xsd";
  for (const std::string& nome : FListaDeSchemas)
    if (rtl::SameText(nome, desejado)) {
      Arquivo = pasta + nome;
      return;
    }
  double encontrada = 0;
  if (Versao > 0) {
    // Names are compared without regard to case here too ("NFE_V4.00.XSD" is a version of
    // "nfe"): the version is read from the name with the prefix and extension as asked.
    const std::string prefixo = NomeSchema + FSeparadorVersao;
    for (const std::string& nome : FListaDeSchemas) {
      if (nome.size() < prefixo.size() || !rtl::SameText(nome.substr(0, prefixo.size()), prefixo)) continue;
      const std::string normalizado = prefixo + rtl::Utf8LowerCase(nome.substr(prefixo.size()));
      double v = TextoParaVersaoSchema(VersaoDoNomeSchema(normalizado));
      if (v > 0 && v > encontrada && v <= Versao) {
        encontrada = v;
        Arquivo = nome;
      }
    }
  }
  Versao = encontrada;
  if (!Arquivo.empty()) Arquivo = pasta + Arquivo;
}

std::string TOrvoDFe::GetNomeModeloDFe() { return ""; }

std::string TOrvoDFe::GetNameSpaceURI() { return ""; }

}  // namespace orvo::dfe
