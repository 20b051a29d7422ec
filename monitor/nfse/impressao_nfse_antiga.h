// monitor/nfse/impressao_nfse_antiga.h — the DANFSe of an NFS-e XML file printed as PDF on the
// older NFS-e component, for the commands that print and mail an NFS-e. Before printing, the note
// is completed with what its XML does not carry: the service lines, payment-condition and
// observation lines of the point-of-sale program's "c:\danfse.ini", the two logos beside the
// program and the city hall caption chosen by the provider's municipality.
//
// "c:\danfse.ini" (read only; absent means empty):
//   [SERVICOS] Quantidade=N           the number of service lines (0 or less: none)
//   [001] .. [999], [1000] ..         line i: Descr (text), Qtd and VUnit (decimal numbers with the
//                                     program's decimal comma, "0" when absent), held at four
//                                     decimals rounded
//   [CPG] Linha1..Linha3              payment-condition lines
//   [OBS] Linha1..Linha9              observation lines
#pragma once
#include <string>

namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::nfse_legacy {
struct TNFSe;
class TOrvoNFSe;
class TOrvoNFSeDANFSeClass;
}  // namespace orvo::nfse_legacy

namespace orvo::monitor {

// The point-of-sale program's file of the DANFSe's extra lines, on the drive "C:\"
// (pasta_unidade_c.h).
inline constexpr const char* kArquivoDanfseIni = "c:\\danfse.ini";
// The logos beside the program: the municipality's and the service provider's.
inline constexpr const char* kLogoPrefeitura = "prefeitura.bmp";
inline constexpr const char* kLogoPrestador = "logo_nfse.bmp";

// The section of service line i: i in decimal, left-padded with "0" to three digits ("001",
// "012", "999"); from 1000 on the number whole.
std::string SecaoDaLinhaDeServico(int i);

// Completes the note from the file's text: its service lines replaced by the file's when the file
// gives any (each with Codigo = its section's name; the XML's kept otherwise); the CPG lines 1 to 3
// and then the OBS lines 1 to 9 that are not blank, each as read and followed by ";", added after
// the note's own other information (";" between), which stays when the file gives none. A Qtd or
// VUnit that is no number, or a [SERVICOS] Quantidade that is no whole number, raises an error
// naming the file, the section, the key and the value ("c:\\danfse.ini [001] Qtd="abc": não é um
// número"); the note is then left as it was.
void CompletarNotaComDanfseIni(orvo::nfse_legacy::TNFSe& nota, const orvo::rtl::TMemIniFile& ini);

// The city hall caption of the DANFSe for the provider's IBGE municipality code (trimmed): Assis,
// Maracai and Palmital (SP) by name; any other municipality "Prefeitura Municipal de <Name/UF>" by
// the component's municipality table; a code it does not know (the empty one included), no caption.
std::string PrefeituraDoDANFSe(const std::string& CodigoMunicipio);

// The logos found beside the program replace the printer's: "prefeitura.bmp" its Logo,
// "logo_nfse.bmp" its PrestLogo, each as its full path; a file that is not there leaves the value
// the configuration gave.
void AplicarLogosDoPrograma(orvo::nfse_legacy::TOrvoNFSeDANFSeClass& danfse, const std::string& PastaPrograma);

// Refuses, before anything prints, a file the DANFSe would misprint, naming the file and what is
// wrong (EOrvoException "Arquivo <file>: ...; nenhum DANFSe foi impresso"): a national-standard
// NFS-e (the multi-provider component's), a text holding no NFS-e (an RPS or a batch of RPS), an
// amount element (ValorServicos, ValorIss, Aliquota...) that is no number, a date element
// (DataEmissao, Competencia...) that is no date from 1901 on — DataEmissao also when empty — and a
// municipality code element that is not digits alone. Empty amounts and codes are absent ones.
void ConferirNFSeParaDANFSe(const std::string& ArquivoXML, const std::string& xml);
// The amount, date and code checks of ConferirNFSeParaDANFSe alone, for a note whatever component
// prints it.
void ConferirValoresDoDANFSe(const std::string& ArquivoXML, const std::string& xml);
// Whether the text is a document of the national standard (its namespace), which only the
// multi-provider component reads.
bool NFSeDoPadraoNacional(const std::string& xml);
// The municipality an NFS-e names as its own, as the older component's reader finds it to pick the
// note's layout: the code of its issuing body (OrgaoGerador), else the first one of its provider
// (PrestadorServico); empty when it names none.
std::string MunicipioDaNFSeParaDANFSe(const std::string& xml);
// Whether the note's text gives its services an amount other than zero (a ValorServicos element
// with a digit other than 0), which its layout's reader must then find.
bool NFSeComValorDeServicos(const std::string& xml);
// Raises the refusal of ConferirNFSeParaDANFSe: "Arquivo <file>: <motivo>; nenhum DANFSe foi impresso".
[[noreturn]] void RecusarDANFSe(const std::string& ArquivoXML, const std::string& motivo);

// The DANFSe of every NFS-e of the XML file written as PDF through the component's DANFSe printer,
// the component configured already (its PDF folder, logos and caption):
// 1. the note list cleared, the file checked (ConferirNFSeParaDANFSe; a note of the configured
//    municipality, or naming none, also refused when it declares a namespace that neither the
//    provider file's [XML] NameSpace, its [NameSpace] nor its NFS-e template holds, W3C ones aside)
//    and loaded, each NFS-e read
//    with its own municipality's layout and generated again (a file that cannot be read raises its
//    error; one whose documents no reader recognised, or an NFS-e without its number, raises
//    EOrvoException);
// 2. the logos beside the program (AplicarLogosDoPrograma);
// 3. the first note completed from `ArquivoDanfseIni` (CompletarNotaComDanfseIni; a file that does
//    not exist is empty);
// 4. the caption of the first note's provider municipality (PrefeituraDoDANFSe);
// 5. no preview; every note of the list to PDF under the printer's name for it. The service lines
//    print as the table of items while the first note has any, so the lines of the file show; the
//    printer's own choice is back afterwards.
// Returns the PDF file written last (the printer's ArquivoPDF). What was done before a failure
// stays done. With `EmPapel` the notes go to the printer instead, with the preview the printer is
// set to (the printing after a send on "Normal"), and no PDF is written.
std::string ImprimirNFSeAntigaEmPDF(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& ArquivoXML,
                                    const std::string& ArquivoDanfseIni, const std::string& PastaPrograma,
                                    bool EmPapel = false);

}  // namespace orvo::monitor
